#include "ui/gl/ViewShaders.h"

namespace brisel::shaders
{

// Sprites are doubled in the view plane, speakers drawn at 1.3 and the ambisonic model at 9 times its
// mesh size; shadows keep the quad's size.
const char* const sceneVertexShader = R"(
attribute vec4 position;
attribute vec4 normal;
attribute vec2 textureCoordIn;

uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform bool renderShadow;
uniform bool renderSpeakers;
uniform bool renderAmbisonic;

varying vec2 textureCoordOut;
varying vec4 normalOut;

void main()
{
    textureCoordOut = textureCoordIn;
    normalOut = vec4(0.0);
    vec3 scale = vec3(2.0, 2.0, 1.0);
    if (renderShadow)
        scale = vec3(1.0);
    else if (renderSpeakers)
        scale = vec3(1.3);
    if (renderAmbisonic)
    {
        scale = vec3(9.0);
        normalOut = normal;
    }
    gl_Position = projectionMatrix * viewMatrix * modelMatrix * vec4(position.xyz * scale, 1.0);
}
)";

namespace
{
// Transparent parts of a sprite are discarded in both passes, so that they neither hide what lies
// behind nor write depth, and a press on a sprite's transparent corner picks nothing: the pick and the
// depth read under the pointer always agree.
const char* const fragmentShaderBody = R"(
varying vec2 textureCoordOut;

uniform sampler2D packedSourcesTexture;
uniform sampler2D packedSpeakersTex;
uniform int index;
uniform bool renderToOffScreen;
uniform bool renderShadow;
uniform bool renderSpeakers;
uniform bool renderHandle;
uniform bool renderSources;
uniform bool renderAmbisonic;
uniform vec2 uvOffset;
uniform float uvScale;
uniform float bloomPower;

void main()
{
    if (renderAmbisonic)
    {
        gl_FragColor = renderToOffScreen ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.509, 0.759, 0.749, 0.8);
        return;
    }

    vec2 st = vec2(textureCoordOut.x, 1.0 - textureCoordOut.y) * uvScale;
    vec4 colour;
    if (renderShadow || renderSpeakers)
        colour = texture2D(packedSpeakersTex, st + uvOffset);
    else if (renderSources)
        colour = texture2D(packedSourcesTexture, st + uvOffset)
                 + texture2D(packedSourcesTexture, st + vec2(0.125, 0.875)) * bloomPower * 2.0;
    else
        colour = texture2D(packedSourcesTexture, st + uvOffset);

    if (colour.a < 0.2)
        discard;

    if (renderToOffScreen)
    {
        float picked = float(index + 1) / PICK_STEPS;
        gl_FragColor = vec4(picked, renderHandle ? 1.0 : 0.0, 0.0, 1.0);
        return;
    }
    gl_FragColor = colour;
}
)";
} // namespace

juce::String sceneFragmentShader()
{
    return "#define PICK_STEPS " + juce::String(pickSteps) + ".0\n" + fragmentShaderBody;
}

} // namespace brisel::shaders
