// The shape programs' pixels: the colour lit per vertex, or with EXTRAS the light carried
// across the triangle and the extras worked out here (extras.glsl comes before this file).
out vec4 fragColor;
#ifdef EXTRAS
in vec3 vLight;
#ifdef TWO_SIDED
in vec3 vLightBack;
#endif
in float vLocalY;
in float vWorldZ;
flat in vec4 vColor;
flat in vec3 vEmission;
flat in int vFlags;
flat in float vFillHeight;
flat in vec4 vBottom;
uniform vec2 uHeightRange;   // local y of the shape's bottom and top
void main() {
#ifdef TWO_SIDED
    vec3 light = gl_FrontFacing ? vLight : vLightBack;
#else
    vec3 light = vLight;
#endif
    vec3 c = shadeExtras(vColor.rgb, light, vFlags, vBottom, vFillHeight, vLocalY,
                         uHeightRange.x, max(uHeightRange.y - uHeightRange.x, 1e-4), vWorldZ);
    fragColor = vec4(c + vEmission, vColor.a);
}
#else
in vec4 vLit;
#ifdef TWO_SIDED
in vec4 vLitBack;
#endif
void main() {
#ifdef TWO_SIDED
    fragColor = gl_FrontFacing ? vLit : vLitBack;
#else
    fragColor = vLit;
#endif
}
#endif
