// The traced shapes' pixels: where the line of sight first meets the shape (see traced.vert),
// lit and shaded there, with the depth of that point.
in vec3 vLocal;
flat in vec3 vEye;
flat in vec3 vToLight;
flat in vec3 vGramDiagonal;
flat in vec3 vGramOther;
flat in vec4 vColor;
flat in vec3 vEmission;
#ifdef EXTRAS
flat in int vFlags;
flat in vec4 vBottom;
flat in vec4 vRow2;
flat in float vFillHeight;
#endif
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEyeClipZ;   // the clip z of a point at the camera (its w is 0)
out vec4 fragColor;

// Where the line of sight eye + ray t (t 1 at this pixel's square point) first meets a sphere
// of diameter 1 at `centre`, and the way out of the sphere there (from its centre); false where
// it passes beside it.
bool meetSphere(vec3 eye, vec3 ray, vec3 centre, out float t, out vec3 normal) {
    vec3 from = eye - centre;
    float a = dot(ray, ray);
    float b = dot(from, ray);
    float reach = b * b - a * (dot(from, from) - 0.25);
    t = (-b - sqrt(max(reach, 0.0))) / a;
    normal = from + ray * t;
    return reach >= 0.0;
}

void main() {
    vec3 ray = vLocal - vEye;
    float t;
    vec3 n;
#if SHAPE == 0
    if (!meetSphere(vEye, ray, vec3(0.0), t, n)) discard;
    const float top = 0.5;
#elif SHAPE == 3
    // The slabs between each pair of faces: the line is in the box from the last slab it
    // enters to the first it leaves, and comes in through the face of the last it enters.
    vec3 inverse = 1.0 / mix(vec3(1e-30), ray, greaterThan(abs(ray), vec3(1e-30)));
    vec3 enter = (-0.5 * sign(inverse) - vEye) * inverse;
    vec3 leave = (0.5 * sign(inverse) - vEye) * inverse;
    t = max(max(enter.x, enter.y), enter.z);
    if (t > min(min(leave.x, leave.y), leave.z)) discard;
    n = t == enter.x ? vec3(-sign(ray.x), 0.0, 0.0)
                     : t == enter.y ? vec3(0.0, -sign(ray.y), 0.0) : vec3(0.0, 0.0, -sign(ray.z));
    const float top = 0.5;
#else
    // The round side first, as if it went on for ever; where the line meets it past an end,
    // it comes in through that end instead (or not at all).
#if SHAPE == 1
    const float end = 0.5;  // the ends' centres
    const float top = 1.0;
#else
    const float end = 1.0;
    const float top = 1.0;
#endif
    vec2 d = ray.xz;
    float a = max(dot(d, d), 1e-30);
    float b = dot(vEye.xz, d);
    float reach = b * b - a * (dot(vEye.xz, vEye.xz) - 0.25);
    if (reach < 0.0) discard;
    t = (-b - sqrt(reach)) / a;
    float y = vEye.y + ray.y * t;
    if (t > 0.0 && abs(y) <= end) {
        n = vec3(vEye.x + ray.x * t, 0.0, vEye.z + ray.z * t);
    } else {
        float which = (t > 0.0 ? y : vEye.y) < 0.0 ? -1.0 : 1.0;
#if SHAPE == 1
        vec3 centre = vec3(0.0, which * end, 0.0);
        if (!meetSphere(vEye, ray, centre, t, n)) discard;
#else
        t = (which - vEye.y) / ray.y;
        vec3 cap = vEye + ray * t;
        if (!(dot(cap.xz, cap.xz) <= 0.25)) discard;
        n = vec3(0.0, which, 0.0);
#endif
    }
#endif
    if (!(t > 0.0)) discard;
    vec3 x = vEye + ray * t;
    // The depth of that point: clip coordinates are affine along the line of sight, from the
    // camera's (0, 0, uEyeClipZ, 0) at t = 0 to the square point's at t = 1.
    gl_FragDepth = gl_FragCoord.z + 0.5 * uEyeClipZ * (1.0 - t) / t * gl_FragCoord.w;
    float length2 = dot(n * n, vGramDiagonal) + 2.0 * dot(n * n.yzx, vGramOther);
    float facing = dot(n, vToLight) * inversesqrt(max(length2, 1e-30));
    vec3 light = uAmbient + uLightColor * max(facing, 0.0);
#ifdef EXTRAS
    // As the mesh shader does, by the height in the whole shape.
    vec3 c = shadeExtras(vColor.rgb, light, vFlags, vBottom, vFillHeight, x.y, -top, 2.0 * top,
                         dot(vRow2, vec4(x, 1.0)));
    fragColor = vec4(c + vEmission, vColor.a);
#else
    fragColor = vec4(vColor.rgb * light + vEmission, vColor.a);
#endif
}
