// QR_Light: a scene light as the render views gather it, and QR_LightSet, the
// lights a view chose for one object in one frame.
//
// A light belongs to its scene (the owner of the view's scene record); views
// only point at it for the frame. Main thread.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Types.h"

class QR_SplinePath;
class QR_SurfaceInstance;
class QR_Texture;

enum QR_LightType : s32
{
	QR_LIGHT_DIRECTIONAL = 0,
	QR_LIGHT_POINT = 1,
	QR_LIGHT_FLARE_ONLY = 3, // a point light that only shows its flare
	QR_LIGHT_PROJECTOR = 4,  // a texture light
};

// Bit of QR_Light::myFlags: the flare is drawn with the distance-sorted
// transparent items instead of the flare pass.
constexpr s32 QR_LIGHT_FLARE_SORTED = 2;

class QR_Light
{
public:
	QR_Light();

	// Moves the light along its paths to aTime seconds of them: the position
	// path gives the position and, with more than four channels, the
	// direction (cos p sin h, -sin p, cos p cos h) from heading h and pitch p,
	// and a projector's rotation from heading, pitch and bank; a projector
	// without a position path turns by mySpin (radians a second, about the
	// vertical axis) times aTime. The colour path gives the colour, the range
	// path the range. A light without paths is left as it is. Defined beside
	// the spline paths (motion/QR_LightMotion.cpp), above this folder.
	void Animate(float aTime);

	float myPosition[3];
	float myDirection[3];
	s32 myType;
	// Red, green, blue, 0..1.
	float myColor[3];
	float myRange;
	// Optional motion envelopes (position, colour, range).
	QR_SplinePath* myPositionPath;
	QR_SplinePath* myColorPath;
	QR_SplinePath* myRangePath;
	// The light's visible flare, or null.
	QR_SurfaceInstance* myFlare;
	// The flare shows when -(camera forward . direction) is at least the start
	// cosine, at full brightness from the full cosine on.
	float myFlareStartCosine;
	float myFlareFullCosine;
	// Distance the flare is pulled towards the camera.
	float myFlareOffset;
	// Matched against the mask of a render pass.
	s32 myLightMask;
	QR_Texture* myProjectorTexture;
	float myParameters[4];
	// Angular speed of a projector without a position path, radians a second.
	float mySpin;
	// Orientation of a projector.
	QC_Matrix33 myRotation;
	float myShadowParameter;
	s32 myFlags;
};

// The lights chosen for one object: at most two, directional ones first.
// myVariant = n(n+1)/2 + n - (directional lights among them), 0 to 5, selects
// one of the six light variants of the generated vertex shaders.
struct QR_LightSet
{
	// 0xRRGGBB.
	u32 myAmbientColor = 0;
	s32 myLightCount = 0;
	const QR_Light* myLights[2] = {nullptr, nullptr};
	float myLightColors[2][3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
	s32 myVariant = 0;
	s32 myReserved = -1;
};
