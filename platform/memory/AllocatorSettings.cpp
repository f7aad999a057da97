// Settings of the memory allocator our programs link (jemalloc), read by it
// when the program starts. A battle creates and frees thousands of units'
// objects and components; jemalloc keeps objects of one size together, and on
// huge pages the scattered survivors of a long battle cost far fewer
// address-translation misses than with the C library's allocator.
extern "C" {
const char* malloc_conf = "thp:always,metadata_thp:auto";
}
