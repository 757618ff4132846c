namespace kv_math_anchor { int anchor = 0; }
