// Desktop game entry; replaced by the real window loop.
int main() { return 0; }
