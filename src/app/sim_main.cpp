// Headless runner entry; replaced by the real runner.
int main() { return 0; }
