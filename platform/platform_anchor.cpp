namespace kv_platform_anchor { int anchor = 0; }
