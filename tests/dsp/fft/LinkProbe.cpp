// A program that links the DSP module but uses nothing of it, as the plug-in does: the check
// beside it looks for the FFT engines in the linked binary.
int main() { return 0; }
