# Writes schema.sql into a C++ source as one raw string literal.
# cmake -DIN=<schema.sql> -DOUT=<file.cpp> -P embed_schema.cmake
file(READ "${IN}" sql)
file(WRITE "${OUT}.tmp"
  "// Generated from schema.sql by embed_schema.cmake; do not edit.\n"
  "#include \"server/db/schema.h\"\n"
  "namespace marlo::topupd {\n"
  "const char kSchemaSql[] = R\"schema_sql(${sql})schema_sql\";\n"
  "}  // namespace marlo::topupd\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
