// korventa-roteiro: the program over the headless platform, driven by a key script.
int main() { return 2; }
