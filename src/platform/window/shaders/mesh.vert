// Every draw is instanced: each instance brings its placement and its material values.
// Lighting is worked out per vertex (one directional light, lambert, and an ambient term) and
// carried across the triangle, so a pixel of a plain shape costs one interpolated colour.
// Two switches pick the program: EXTRAS (fill, bottom colour, stripes, selected per
// instance by its flags, worked out per pixel) and TWO_SIDED (faces seen from behind are lit
// from behind).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;          // the model matrix's top three rows, 2..4
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;      // rgb, and the flags: 1 fill, 2 bottom, 4 stripes
layout(location = 7) in vec4 iBottom;        // rgb, and the stripes' speed
layout(location = 8) in float iFillHeight;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef EXTRAS
out vec3 vLight;
#ifdef TWO_SIDED
out vec3 vLightBack;
#endif
out float vLocalY;
out float vWorldZ;
flat out vec4 vColor;
flat out vec3 vEmission;
flat out int vFlags;
flat out float vFillHeight;
flat out vec4 vBottom;
#else
out vec4 vLit;
#ifdef TWO_SIDED
out vec4 vLitBack;
#endif
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // The normal goes through the inverse transpose of the model's linear part: up to a
    // factor, the cross products of its columns (turned round for a mirroring matrix).
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 c12 = cross(c1, c2);
    vec3 n = c12 * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
    n = normalize(dot(c0, c12) < 0.0 ? -n : n);
    float facing = dot(n, -uLightDirection);
    vec3 light = uAmbient + uLightColor * max(facing, 0.0);
#ifdef EXTRAS
    vLight = light;
#ifdef TWO_SIDED
    vLightBack = uAmbient + uLightColor * max(-facing, 0.0);
#endif
    vLocalY = aPosition.y;
    vWorldZ = world.z;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vFlags = int(iEmission.a);
    vFillHeight = iFillHeight;
    vBottom = iBottom;
#else
    vLit = vec4(iColor.rgb * light + iEmission.rgb, iColor.a);
#ifdef TWO_SIDED
    vLitBack = vec4(iColor.rgb * (uAmbient + uLightColor * max(-facing, 0.0)) + iEmission.rgb,
                    iColor.a);
#endif
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
