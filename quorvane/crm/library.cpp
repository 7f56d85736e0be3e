// The CRM component's library entry: its classes register themselves when it is loaded.
namespace quorvane {
// Present so that the library has a symbol of its own before its classes exist.
int library_version() { return 1; }
}  // namespace quorvane
