// The profile editors' units are added to this library as they are written.
namespace tarven {
int EditorsUnitCount() { return 0; }
}  // namespace tarven
