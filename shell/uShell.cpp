// The shell's units are added to this library as they are written.
namespace tarven {
int ShellUnitCount() { return 0; }
}  // namespace tarven
