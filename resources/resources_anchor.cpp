// The resource library carries only embedded files; this keeps it a valid static library.
namespace kurvato_resources {
int anchor = 0;
}
