// The shading extras of the shape programs (EXTRAS), which the meshes and the traced shapes share,
// as each instance's flags pick them: 2 shades from the bottom colour at the shape's bottom
// (`low`, `height` its local extent) to its own colour halfway up, 1 darkens what lies above
// `fillHeight` and brightens what lies below, 4 runs stripes along `stripe` at the speed in
// the bottom colour's alpha. Follows each program's float precision.
#ifdef EXTRAS
uniform float uTime;
vec3 shadeExtras(vec3 base, vec3 light, int flags, vec4 bottom, float fillHeight, float localY,
                 float low, float height, float stripe) {
    if ((flags & 2) != 0) {
        float t = clamp((localY - low) / height * 2.0, 0.0, 1.0);
        base = mix(bottom.rgb, base, t);
    }
    vec3 c = base * light;
    if ((flags & 1) != 0) {
        c = localY > fillHeight ? c * 0.3 : c * 1.15 + vec3(0.06);
    }
    if ((flags & 4) != 0) {
        float s = fract(stripe * 0.5 - uTime * bottom.a);
        c += vec3(0.22) * step(0.75, s);
    }
    return c;
}
#endif
