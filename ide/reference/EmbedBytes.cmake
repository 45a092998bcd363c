# Writes the bytes of INPUT into OUTPUT as a C++ array NAME, aligned to 64 KB and padded to a
# multiple of it: the kernel maps a file's pages in 64 KB pieces around each first touch, so
# no neighbour's use brings a page of these bytes in before they are read.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
math(EXPR padded "(${size} + 65535) / 65536 * 65536")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
file(WRITE ${OUTPUT}.new
  "// Made by EmbedBytes.cmake from ${INPUT}; not to be edited.\n"
  "alignas(65536) extern const unsigned char ${NAME}[${padded}] = {\n${bytes}\n};\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
