# Writes OUTPUT, a C++ file whose FUNCTION (in NAMESPACE, declared in HEADER)
# returns the bytes of INPUT: files built into a program, never read at run time.
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
file(WRITE "${OUTPUT}.tmp"
  "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n\nstd::string_view ${FUNCTION}()\n{\n"
  "    static const unsigned char bytes[] = {${bytes}0};\n"
  "    return {reinterpret_cast<const char*>(bytes), ${size}};\n}\n\n}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
