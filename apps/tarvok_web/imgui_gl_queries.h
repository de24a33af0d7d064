#pragma once
// Forced into the UI library's OpenGL backend in the page (cmake/web.cmake). The backend saves
// the GL state before it paints the UI and puts it back after; in a browser each such query is
// a round trip to the GPU process that first waits for all drawing issued before it, which
// took most of a frame. Our renderer sets every state it draws with at the start of its frame,
// so the backend's state queries are answered with the state at rest instead (the backend then
// leaves that state behind). Other queries go to the browser.
#ifdef __cplusplus
extern "C" {
#endif
void tarvokUiGetIntegerv(unsigned int pname, int* data);
#ifdef __cplusplus
}
#endif
#define glGetIntegerv tarvokUiGetIntegerv
