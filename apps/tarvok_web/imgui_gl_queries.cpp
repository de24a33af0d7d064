// The UI backend's GL state queries (imgui_gl_queries.h, which is not included here: this file
// asks the browser by the real name).
#include <GLES3/gl3.h>

extern "C" void tarvokUiGetIntegerv(unsigned int pname, int* data);

extern "C" void tarvokUiGetIntegerv(unsigned int pname, int* data) {
    switch (pname) {
        case GL_ACTIVE_TEXTURE:
            *data = GL_TEXTURE0;
            return;
        case GL_CURRENT_PROGRAM:
        case GL_TEXTURE_BINDING_2D:
        case GL_SAMPLER_BINDING:
        case GL_ARRAY_BUFFER_BINDING:
        case GL_VERTEX_ARRAY_BINDING:
            *data = 0;
            return;
        case GL_VIEWPORT:
        case GL_SCISSOR_BOX:
            // Set again by the renderer before it draws.
            data[0] = data[1] = data[2] = data[3] = 0;
            return;
        case GL_BLEND_SRC_RGB:
        case GL_BLEND_SRC_ALPHA:
            *data = GL_ONE;
            return;
        case GL_BLEND_DST_RGB:
        case GL_BLEND_DST_ALPHA:
            *data = GL_ZERO;
            return;
        case GL_BLEND_EQUATION_RGB:
        case GL_BLEND_EQUATION_ALPHA:
            *data = GL_FUNC_ADD;
            return;
        default:
            glGetIntegerv(pname, data);
    }
}
