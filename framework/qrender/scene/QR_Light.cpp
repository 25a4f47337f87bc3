/*
 * Starts a light as black, directional and without paths or flare; flare cosines of -1 let a flare
 * attached later show from every angle.
 */
#include "QR_Light.h"

QR_Light::QR_Light()
	: myPosition{0.0f, 0.0f, 0.0f}
	, myDirection{0.0f, 0.0f, 1.0f}
	, myType(QR_LIGHT_DIRECTIONAL)
	, myColor{0.0f, 0.0f, 0.0f}
	, myRange(0.0f)
	, myPositionPath(nullptr)
	, myColorPath(nullptr)
	, myRangePath(nullptr)
	, myFlare(nullptr)
	, myFlareStartCosine(-1.0f)
	, myFlareFullCosine(-1.0f)
	, myFlareOffset(0.1f)
	, myLightMask(1)
	, myProjectorTexture(nullptr)
	, myParameters{1.0f, 1.0f, 0.0f, 0.0f}
	, mySpin(0.0f)
	, myShadowParameter(0.0f)
	, myFlags(0)
{
}
