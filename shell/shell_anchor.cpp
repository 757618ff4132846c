namespace kv_shell_anchor { int anchor = 0; }
