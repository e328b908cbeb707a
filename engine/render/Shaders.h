#pragma once

namespace engine::shaders {

// The light both lit programs work out per vertex: one directional light plus ambient, a soft key
// light wrapped round the form, a cool sky and a warm floor bounce for the shadow side. Flat faces
// get exactly the per-pixel result and the figure's dense meshes look the same, while the software
// rasteriser shades each pixel far more cheaply.
inline constexpr const char* kVertexLight = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
vec3 VertexLight(vec3 n) {
    float wrap = clamp((dot(n, -uLightDirection) + 0.35) / 1.35, 0.0, 1.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 ambient = uAmbient * mix(vec3(0.82, 0.74, 0.7), vec3(1.08, 1.06, 1.12), sky);
    return ambient + uLightColor * wrap * wrap;
}
)";

// Lit meshes: the vertex light times the main texture and colour. Both lit vertex programs are
// compiled after kVertexLight.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
void main() {
    vLight = VertexLight(normalize(mat3(uModel) * aNormal));
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vLight;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    fragColor = vec4(base.rgb * vLight, base.a);
}
)";

// Lit meshes with no texture: the same light, the colour alone. A white texel times the colour
// is the colour exactly, so the picture is unchanged while the rasteriser sets up and
// interpolates two values fewer per triangle and samples nothing.
inline constexpr const char* kLitPlainVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
    vLight = VertexLight(normalize(mat3(uModel) * aNormal));
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLitPlainFragment = R"(
in vec3 vLight;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb * vLight, uColor.a);
}
)";

// Sprites, particles and the interface: texture times vertex colour, no light.
inline constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::shaders
