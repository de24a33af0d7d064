// The sky's rows: each pixel takes its row's colour from the strip.
precision mediump float;
uniform sampler2D uRows;
out vec4 fragColor;
void main() { fragColor = texelFetch(uRows, ivec2(0, int(gl_FragCoord.y)), 0); }
