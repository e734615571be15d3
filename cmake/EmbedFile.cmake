# cmake -DIN=FILE -DOUT=FILE.cpp -DNAME=symbol -P EmbedFile.cmake: the bytes of FILE as a C++
# array `NAME` with its size `NAME_size`, for pictures the executable must have without its assets.
file(READ "${IN}" _hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" _bytes "${_bytes}")
string(LENGTH "${_hex}" _len)
math(EXPR _len "${_len} / 2")
file(WRITE "${OUT}.tmp" "// Made from ${IN} by cmake/EmbedFile.cmake.\n#include <cstddef>\n\n"
     "extern const unsigned char ${NAME}[] = {\n${_bytes}\n};\nextern const std::size_t ${NAME}_size = ${_len};\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
