// A program that only carries resources: stands in for Quillmere.exe and
// Quillmere.scr until those link the resource libraries.
int main() { return 0; }
