// tessaron_assets holds nothing but the pictures that qt_add_resources compiles in beside it; CMake
// still wants a source file of the library's own, and this is it.
