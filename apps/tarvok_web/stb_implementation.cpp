// The desktop links the image reader and writer from the system's stb library; the page has
// no such library, so their implementations are compiled here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
