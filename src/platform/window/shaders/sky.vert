// The sky: one quad from the horizon up, each row coloured from a one-texel-wide strip.
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0, 1.0); }
