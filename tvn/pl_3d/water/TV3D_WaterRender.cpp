// The water's draw: the geometry for "Water.NewGeom", the vertex constants
// for the quality, the shared pixel constants E0 to E15 (written right
// before the water's own draws, as the landscape writes its entries before
// its draws), the surface's passes and the flat water's depth.
#include "TV3D_Water.h"

#include "PLCO_Map.h"
#include "QC_Matrix44.h"
#include "QC_Vector2f.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_CustomShader.h"
#include "QR_MathUtil.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_View.h"
#include "TV3D_GrassWind.h"
#include "TV3D_MoodManager.h"
#include "TV3D_ShaderRegisters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// Render is the entry point: under the device lock it brings the mesh, time and water level up
	// to date, then picks a shader and fills one local block of vertex registers for the high-end
	// or low-end water. The pixel constants take another path, written straight into the
	// renderer's shared array. Both blocks must be filled before the draw, which goes either
	// through the device buffers or by copying vertex and index arrays for each draw. Within a
	// draw, the surface's base pass comes first, its foam passes follow, and a wavy high-end
	// surface from the buffers ends with a flat depth pass.
	constexpr f32 locDegrees = 0.017453292f;
	// Smallest wave length Render lets through, because locWindRegister divides by the length.
	constexpr f32 locMinWaveLength = 0.00001f;

	typedef f32 locRegisters[TV3D_Water::SHADER_REGISTERS][4];

	// The forward and right axes of a layer at anAngle degrees.
	void locAxes(f32 anAngle, f32* aForward, f32* aRight)
	{
		// The two axes are unit length and at right angles in the ground plane. At 0 degrees they
		// are (1, 0, 0) and (0, 0, -1); at 90 degrees they are (0, 0, -1) and (-1, 0, 0).
		const f32 a = anAngle * locDegrees;
		TV3D_SetRegister(aForward, std::cos(a), 0.0f, -std::sin(a), 0.0f);
		TV3D_SetRegister(aRight, -std::sin(a), 0.0f, -std::cos(a), 0.0f);
	}

	// The scroll offset is multiplied by the scale too, so it is in the same scaled units as the
	// coordinates. With scale 0.1, speed 2 and time 5 the last component is 1.
	void locScaleAndOffset(f32* aRegister, f32 aScale, f32 aSpeed, f32 aTime)
	{
		TV3D_SetRegister(aRegister, aScale, aScale, 0.0f, aTime * aSpeed * aScale);
	}

	// The view's camera: its position and forward direction.
	struct locCamera
	{
		f32 myPosition[3] = {};
		f32 myForward[3] = {0.0f, 0.0f, 1.0f};
	};

	locCamera locReadCamera(const QR_View& aView)
	{
		locCamera camera;
		// The world matrix holds its axes in rows: row 2 is the forward direction and row 3 the
		// position.
		const QR_Camera& view = aView.GetCamera();
		for (s32 k = 0; k < 3; ++k)
		{
			camera.myPosition[k] = view.myWorldMatrix.m[3][k];
			camera.myForward[k] = view.myWorldMatrix.m[2][k];
		}
		return camera;
	}

	// The shared view rows: matrices and fog (registers c0 to c8).
	void locViewRegisters(const QR_View& aView, locRegisters& aConstants)
	{
		TV3D_SetTransposedRegisters(aView.myViewMatrix, &aConstants[0]);
		TV3D_SetTransposedRegisters(aView.GetCamera().myRenderProjection, &aConstants[4]);
		// The range is held to at least 1 so that equal or reversed fog distances don't divide by
		// zero. With fog from 100 to 600 the pair is -0.002 and 1.2: distance * -0.002 + 1.2 gives
		// 1 at 100 and 0 at 600.
		const f32 range = std::max(aView.myFogEnd - aView.myFogStart, 1.0f);
		TV3D_SetRegister(aConstants[8], -1.0f / range, aView.myFogEnd / range, 1.0f, 2.0f);
	}

	void locFogRegister2(const QR_View& aView, f32* aRegister)
	{
		// Clamping keeps both parts between 0 and 1, and they add up to 1: a minimum of 0.2 gives
		// 0.2 and 0.8.
		const f32 threshold = std::clamp(aView.myFogMinimum, 0.0f, 1.0f);
		TV3D_SetRegister(aRegister, threshold, 1.0f - threshold, aView.myFogExponent, 0.0f);
	}

	// Direction and travelled distance are both divided by the wave length, so aLength must not be
	// zero; Render raises the lengths before it calls the constant builders. Direction (1, 0),
	// length 20, speed 4 and time 10 give (0.05, 0, 0, 2).
	void locWindRegister(f32* aRegister, const f32* aDirection, f32 aLength, f32 aSpeed, f32 aTime)
	{
		TV3D_SetRegister(aRegister, aDirection[0] / aLength, 0.0f, aDirection[1] / aLength, aTime * aSpeed / aLength);
	}
}

// Fills the register block for the high-end shaders, with or without waves. The register numbers
// are a contract with the shader text, and the low-end block puts the same kinds of values at
// other numbers, so the two builders can't be mixed.
void TV3D_Water::PrivHighEndConstants(locRegisters& c, bool aDomeFlag)
{
	const QR_View& view = *QR_View::ourCurrentView;
	const TV3D_WaterParams& p = ourParams;
	const f32 t = myTime;
	const f32 level = myWaterY;
	const locCamera camera = locReadCamera(view);
	// The caller's array is uninitialised, so registers not written below must be cleared here. As
	// c is a reference to the whole array, sizeof covers the full block and not a pointer.
	std::memset(c, 0, sizeof(c));
	locViewRegisters(view, c);
	TV3D_SetRegister(c[9], -view.mySunDirection[0], -view.mySunDirection[1], -view.mySunDirection[2], 1.0f);
	TV3D_SetRegister(c[10], camera.myPosition[0], camera.myPosition[1], camera.myPosition[2], 0.0f);
	// The third component is the camera's height above the water: a camera at 62 over water at 50
	// gives 12, and it turns negative below the surface.
	TV3D_SetRegister(c[11], level, 0.09622787f, camera.myPosition[1] - level, 1.0f);
	TV3D_SetRegister(c[12], camera.myForward[0], camera.myForward[1], camera.myForward[2], 0.0f);
	// The disc is built around the origin, so it is moved under the camera at water level. The map
	// mesh already has world positions and keeps the zero offset from the clear.
	if (aDomeFlag)
		TV3D_SetRegister(c[13], camera.myPosition[0], level, camera.myPosition[2], 0.0f);
	TV3D_SetRegister(c[14], 0.0f, 0.5f, 0.25f, p.myWaveReflection);
	locFogRegister2(view, c[15]);
	TV3D_SetRegister(c[17], p.myWaveHeight[0] * 10.3f, p.myWaveHeight[1] * 10.3f, 0.0f, 0.0f);
	TV3D_SetRegister(c[18], 2.0f, 2.0f, 2.0f, 2.0f);
	TV3D_SetRegister(c[19], 3.0f, 3.0f, 3.0f, 3.0f);
	locWindRegister(c[20], p.myWindDir1, p.myWaveLength[0], p.myTravelSpeed[0], t);
	locWindRegister(c[21], p.myWindDir2, p.myWaveLength[1], p.myTravelSpeed[1], t);
	locScaleAndOffset(c[22], p.myWaterScale[0], p.myWaterSpeed[0], t);
	locScaleAndOffset(c[23], p.myWaterScale[1], p.myWaterSpeed[1], t);
	TV3D_SetRegister(c[24], 0.00065231574f, 0.00065231574f, 0.0f, 0.0f);
	// Each foam layer's offset is multiplied by its own scale, so two components share one
	// register as scales and two as scrolled offsets.
	TV3D_SetRegister(c[25], p.myFoamScale[0], p.myFoamScale[1], t * p.myFoamSpeed[0] * p.myFoamScale[0], t * p.myFoamSpeed[1] * p.myFoamScale[1]);
	TV3D_SetRegister(c[26], p.myFoamScale[2], p.myFoamScale[3], t * p.myFoamSpeed[2] * p.myFoamScale[2], t * p.myFoamSpeed[3] * p.myFoamScale[3]);
	// The later layers' angles are relative to this first one, so changing myWaterAngle1 turns the
	// whole set together. PrivHighEndPixelConstants works out its axes from the same angles, so a
	// change to the angle rule belongs in both.
	locAxes(p.myWaterAngle1, c[28], c[29]);
	locScaleAndOffset(c[30], p.myWaterScale[2], p.myWaterSpeed[2], t);
	locScaleAndOffset(c[31], p.myWaterScale[3], p.myWaterSpeed[3], t);
	locAxes(p.myWaterAngle1 + p.myRelDir[0], c[32], c[33]);
	locAxes(p.myWaterAngle1 + p.myRelDir[1], c[34], c[35]);
	locAxes(p.myWaterAngle1 + p.myRelDir[2], c[36], c[37]);
	locAxes(p.myWaterAngle1 + p.myWaveFoamMaskRelDir[0], c[38], c[39]);
	locScaleAndOffset(c[40], p.myWaveFoamMaskScale[0], p.myWaveFoamMaskSpeed[0], t);
	locAxes(p.myWaterAngle1 + p.myWaveFoamMaskRelDir[1], c[41], c[42]);
	locScaleAndOffset(c[43], p.myWaveFoamMaskScale[1], p.myWaveFoamMaskSpeed[1], t);
	// Read as offset in the first two components and scale in the last two, it maps a 512-unit
	// square centred on the camera to 0 to 1, with z flipped. With the camera at x 100, a point at
	// x 356 gives 356 / 512 + 0.5 - 100 / 512 = 1.
	TV3D_SetRegister(c[44], 0.5f - camera.myPosition[0] / 512.0f, camera.myPosition[2] / 512.0f + 0.5f, 1.0f / 512.0f, -1.0f / 512.0f);
	// Without valid frame data the three cloud shadow registers stay zero from the clear.
	if (myFrame.myValidFlag)
	{
		const TV3D_WaterFrame& f = myFrame;
		TV3D_SetRegister(c[45], f.myCloudShadowCenter[0], f.myCloudShadowCenter[1], f.myCloudShadowCenter[2], 1.0f);
		TV3D_SetRegister(c[46], f.myCloudShadowAxis1[0], f.myCloudShadowAxis1[1], f.myCloudShadowAxis1[2], 1.0f);
		TV3D_SetRegister(c[47], f.myCloudShadowAxis2[0], f.myCloudShadowAxis2[1], f.myCloudShadowAxis2[2], 1.0f);
	}
}

// A compact block for the trail shader: the view rows are where the water has them, but the second
// fog register is number 9 here, not 15 as in the high-end block.
void TV3D_Water::PrivTrailConstants(locRegisters& c)
{
	const QR_View& view = *QR_View::ourCurrentView;
	std::memset(c, 0, sizeof(c));
	locViewRegisters(view, c);
	locFogRegister2(view, c[9]);
	// The noise picture repeats every 20 units.
	TV3D_SetRegister(c[10], 0.05f, 0.0f, 0.0f, 0.0f);
}

// Fills the shorter low-end block, of which Render sends LOW_SHADER_REGISTERS registers. The layer
// axes and scales in 15 to 17 must be written before the tangent frame at the end, which reads
// them back from the block.
void TV3D_Water::PrivLowEndConstants(locRegisters& c, bool aDomeFlag)
{
	const QR_View& view = *QR_View::ourCurrentView;
	const TV3D_WaterParams& p = ourParams;
	const f32 t = myTime;
	const locCamera camera = locReadCamera(view);
	std::memset(c, 0, sizeof(c));
	locViewRegisters(view, c);
	// Keeps the two fog range values locViewRegisters has just written and clears the last two
	// components, which it sets to 1 and 2.
	TV3D_SetRegister(c[8] + 0, c[8][0], c[8][1], 0.0f, 0.0f);
	locFogRegister2(view, c[9]);
	TV3D_SetRegister(c[10], camera.myPosition[0], camera.myPosition[1], camera.myPosition[2], 0.0f);
	if (aDomeFlag)
		TV3D_SetRegister(c[11], camera.myPosition[0], myWaterY, camera.myPosition[2], 0.0f);
	TV3D_SetRegister(c[12], p.myWaveHeight[0] * 10.3f, p.myWaveHeight[1] * 10.3f, 0.0f, 0.0f);
	locWindRegister(c[13], p.myWindDir1, p.myWaveLength[0], p.myTravelSpeed[0], t);
	locWindRegister(c[14], p.myWindDir2, p.myWaveLength[1], p.myTravelSpeed[1], t);
	locScaleAndOffset(c[15], p.myLowWaterScale[0], p.myLowWaterSpeed[0], t);
	locAxes(p.myLowWaterAngle1, c[16], c[17]);
	locScaleAndOffset(c[18], p.myLowWaterScale[1], p.myLowWaterSpeed[1], t);
	locAxes(p.myLowWaterAngle1 + p.myLowRelDir2, c[19], c[20]);
	TV3D_SetRegister(c[21], p.myLowAlphaExponent, p.myLowAlphaExponent * 0.5f - p.myLowAlphaBase, p.myLowReflectionStrength, 0.0f);
	TV3D_SetRegister(c[22], p.myLowFresnelBase, p.myLowFresnelExponent, p.myLowFresnelScale, 1.0f);
	// The water plane's tangent frame for layer 1's mapping: three points of
	// the plane and their layer-1 coordinates.
	const QC_Vector3f points[3] = {QC_Vector3f(0.0f, myWaterY, 0.0f), QC_Vector3f(100.0f, myWaterY, 0.0f),
		QC_Vector3f(0.0f, myWaterY, 100.0f)};
	// Coordinates leave out the scroll offset, since a constant shift doesn't change the
	// directions in which they grow. At angle 0 and scale 0.1 the three points get (0, 0), (10, 0)
	// and (0, -10), so u grows along +x and v along -z.
	QC_Vector2f uvs[3];
	for (s32 k = 0; k < 3; ++k)
		uvs[k] = QC_Vector2f((points[k].x * c[16][0] + points[k].z * c[16][2]) * c[15][0],
			(points[k].x * c[17][0] + points[k].z * c[17][2]) * c[15][1]);
	QC_Vector3f tangent;
	QC_Vector3f binormal;
	QR_MathUtil::TangentBasis(points, uvs, tangent, binormal);
	TV3D_SetRegister(c[23], tangent.x, tangent.y, tangent.z, 1.0f);
	TV3D_SetRegister(c[24], binormal.x, binormal.y, binormal.z, 1.0f);
}

void TV3D_Water::PrivHighEndPixelConstants()
{
	// Points into the renderer's shared constants, so what is written here stays after the water
	// is drawn and must be written again before each frame's water.
	f32(*e)[4] = QR_Render::ourRenderer->myCustomConstants;
	const TV3D_WaterParams& p = ourParams;
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	f32 scale[3] = {1.0f, 1.0f, 1.0f};
	f32 specular = p.mySpecExponent;
	f32 sunReflection = p.mySunReflectionScale;
	f32 softener = p.myRippleSoftener;
	if (moods)
	{
		// The mood colour counts 256 as unchanged, so the default divides down to 1 and 128 halves
		// a channel. The scale is applied to red, green and blue below; the fourth components are
		// passed on unscaled.
		moods->GetRGB("myWater.myColorScale", {256.0f, 256.0f, 256.0f}, scale);
		for (f32& channel : scale)
			channel /= 256.0f;
		// The water's own parameter is handed in as the default. The name strings must match those
		// in PrivRegisterMoodVariables.
		specular = moods->GetDecimal("myWater.mySpecExponent", specular);
		sunReflection = moods->GetDecimal("myWater.mySunReflectionScale", sunReflection);
		softener = moods->GetDecimal("myWater.myRippleSoftener", softener);
	}
	const f32 a1 = p.myWaterAngle1 * locDegrees;
	const f32 a2 = (p.myWaterAngle1 + p.myRelDir[0]) * locDegrees;
	const f32 a3 = (p.myWaterAngle1 + p.myRelDir[1]) * locDegrees;
	const f32 a4 = (p.myWaterAngle1 + p.myRelDir[2]) * locDegrees;
	TV3D_SetRegister(e[0], -std::cos(a1), 0.0f, -std::sin(a1), p.myAlphaExponent * 0.5f - p.myAlphaBase);
	TV3D_SetRegister(e[1], std::sin(a1), 0.0f, -std::cos(a1), p.myAlphaExponent);
	TV3D_SetRegister(e[2], p.myRefractShallowColor[0] * scale[0], p.myRefractShallowColor[1] * scale[1], p.myRefractShallowColor[2] * scale[2],
		p.myRefractShallowColor[3]);
	TV3D_SetRegister(e[3], p.myRefractDeepColor[0] * scale[0], p.myRefractDeepColor[1] * scale[1], p.myRefractDeepColor[2] * scale[2],
		p.myRefractDeepColor[3]);
	TV3D_SetRegister(e[4], -std::cos(a4), 0.0f, -std::sin(a4), 0.0f);
	TV3D_SetRegister(e[5], -std::cos(a2), 0.0f, -std::sin(a2), p.myReflectionStrength);
	const QR_View* view = QR_View::ourCurrentView;
	TV3D_SetRegister(e[6], view ? view->mySunColor[0] : 1.0f, view ? view->mySunColor[1] : 1.0f, view ? view->mySunColor[2] : 1.0f, 1.0f);
	TV3D_SetRegister(e[7], p.myFresnelBase, p.myFresnelExponent, p.myFresnelScale, p.myMeanReflectionDist);
	TV3D_SetRegister(e[8], p.myReflectedColorScale[0] * scale[0], p.myReflectedColorScale[1] * scale[1], p.myReflectedColorScale[2] * scale[2],
		p.myReflectedColorScaleAlpha);
	// The four ripple weights are rescaled to add up to 4, so their ratio counts and not their
	// size: 1, 1, 2, 4 become 0.5, 0.5, 1, 2. The lower bound prevents a division by zero when the
	// weights are all 0.
	const f32 sum = std::max(p.myRippleScaler[0] + p.myRippleScaler[1] + p.myRippleScaler[2] + p.myRippleScaler[3], 0.0001f);
	TV3D_SetRegister(e[9], p.myRippleScaler[0] * 4.0f / sum, p.myRippleScaler[1] * 4.0f / sum, p.myRippleScaler[2] * 4.0f / sum,
		p.myRippleScaler[3] * 4.0f / sum);
	TV3D_SetRegister(e[11], std::sin(a2), 0.0f, -std::cos(a2), specular);
	TV3D_SetRegister(e[12], -std::cos(a3), 0.0f, -std::sin(a3), sunReflection);
	TV3D_SetRegister(e[13], std::sin(a3), 0.0f, -std::cos(a3), softener);
	TV3D_SetRegister(e[14], std::sin(a4), 0.0f, -std::cos(a4), p.myRippleReflectionScale);
	if (myFrame.myValidFlag)
	{
		const TV3D_WaterFrame& f = myFrame;
		// The shadow factor counts squared, and the colour is turned into the amount of light
		// taken away. A channel of 51 with factor 0.5 gives (1 - 0.2) * 0.25 = 0.2; a channel of
		// 255 gives 0.
		const f32 s2 = f.myShadowFactor * f.myShadowFactor;
		TV3D_SetRegister(e[15], (1.0f - f32(f.myShadowColor[0]) / 255.0f) * s2, (1.0f - f32(f.myShadowColor[1]) / 255.0f) * s2,
			(1.0f - f32(f.myShadowColor[2]) / 255.0f) * s2, f.myCloudShadowDensity);
	}
}

// Uses the low-end colour set and the same mood colour scale as the high end. Entries 4 and 5 have
// another meaning here than in the high-end layout, so these values belong with the low-end shader
// alone.
void TV3D_Water::PrivLowEndPixelConstants()
{
	f32(*e)[4] = QR_Render::ourRenderer->myCustomConstants;
	const TV3D_WaterParams& p = ourParams;
	f32 scale[3] = {1.0f, 1.0f, 1.0f};
	if (TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance())
	{
		moods->GetRGB("myWater.myColorScale", {256.0f, 256.0f, 256.0f}, scale);
		for (f32& channel : scale)
			channel /= 256.0f;
	}
	TV3D_SetRegister(e[2], p.myLowRefractShallowColor[0] * scale[0], p.myLowRefractShallowColor[1] * scale[1],
		p.myLowRefractShallowColor[2] * scale[2], p.myLowRefractShallowColor[3]);
	TV3D_SetRegister(e[3], p.myLowRefractDeepColor[0] * scale[0], p.myLowRefractDeepColor[1] * scale[1], p.myLowRefractDeepColor[2] * scale[2],
		p.myLowRefractDeepColor[3]);
	TV3D_SetRegister(e[4], p.myLowReflectedColorScale[0] * scale[0], p.myLowReflectedColorScale[1] * scale[1],
		p.myLowReflectedColorScale[2] * scale[2], p.myLowReflectedColorScaleAlpha);
	const f32 alpha = p.myLowReflectedColorScaleAlpha;
	TV3D_SetRegister(e[5], alpha, alpha, alpha, 0.0f);
}

// Overwrites entries the water's base draw uses, so it must run after that draw and before the
// foam passes. The fourth component of entry 9 is left as it was, and entry 2 changes from the
// shallow colour to the wave foam scale when aWaveFoamFlag is set.
void TV3D_Water::PrivFoamPixelConstants(bool aWaveFoamFlag)
{
	f32(*e)[4] = QR_Render::ourRenderer->myCustomConstants;
	const TV3D_WaterParams& p = ourParams;
	e[9][0] = 0.0f;
	e[9][1] = p.myFoamAlphaScale;
	e[9][2] = p.myFoamDepthOffset;
	if (aWaveFoamFlag)
		TV3D_SetRegister(e[2], p.myWaveFoamScale[0], p.myWaveFoamScale[1], p.myWaveFoamScale[2], p.myWaveFoamScale[3]);
}

void TV3D_Water::Render()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !QR_View::ourCurrentView)
		return;
	// Held until the end of the method. ReCreateWaterMesh enters the same lock again from inside,
	// so the lock has to allow nesting on one thread.
	QR_Render::EnterDeviceLock();
	// 1. - 4.
	if (ourSwitches.myReCreateWaterMeshFlag)
		(void)ReCreateWaterMesh();
	if (myBuffersDirtyFlag)
		FillBuffers();
	// The frame's grass wind, unless the grass drew it first.
	if (TV3D_GrassWind* wind = TV3D_GrassWind::GetInstance())
		wind->Render();
	// Time and water level are read once, before the constants are built, so that every layer of
	// the frame scrolls from the same moment.
	myTime = f32(QI_Time::ourCurrentTime);
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		myWaterY = map->GetWaterLevel();
	// 5.
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	// Very low quality skips the later buffer passes and the trails, so there the base draw has to
	// write the depth itself.
	states.myDepthWriteFlag = myVeryLowQualityFlag;
	(void)renderer->SetRenderStates(states, -1);
	// 6.
	TV3D_WaterParams& p = ourParams;
	// The shared parameters are changed in place, so a zero or negative length set at run time
	// becomes 0.00001 before a builder divides by it.
	for (f32& length : p.myWaveLength)
		length = std::max(length, locMinWaveLength);
	// 7.
	const s32 geometry = ourSwitches.myNewGeom;
	// Value 0 draws the camera disc, 2 the device buffers, and other values copy the map mesh for
	// each draw.
	const bool domeFlag = geometry == 0;
	QR_CustomShader* shader = myWaterShader;
	bool depthPassFlag = true;
	f32 constants[SHADER_REGISTERS][4];
	s32 registers = SHADER_REGISTERS;
	if (myHighEndFlag)
	{
		PrivHighEndConstants(constants, domeFlag);
		PrivHighEndPixelConstants();
		// Tests the raw heights, before the 10.3 factor. Heights of 0.02 and -0.02 add up to 0.04
		// and count as flat: the shader without waves is used, and no separate flat depth pass is
		// needed.
		if (std::fabs(p.myWaveHeight[0]) + std::fabs(p.myWaveHeight[1]) < 0.05f)
		{
			shader = myNoYWavesShader;
			depthPassFlag = false;
		}
	}
	else
	{
		PrivLowEndConstants(constants, domeFlag);
		PrivLowEndPixelConstants();
		registers = LOW_SHADER_REGISTERS;
		depthPassFlag = false;
	}
	// Slot 8 comes after the eight slots PrivCreateSurfaces overrides, and it is set per frame
	// because the texture comes with the frame data.
	if (myFrame.myValidFlag && myFrame.myCloudShadowTexture && myWaterSurface)
		(void)myWaterSurface->SetTexture(8, myFrame.myCloudShadowTexture);
	myLastShader = shader;
	// 8. - 9.
	if (shader && myWaterSurface)
	{
		if (geometry == 2)
			PrivDrawBuffers(shader, &constants[0][0], registers, depthPassFlag);
		else
			PrivDrawArrays(shader, &constants[0][0], registers, domeFlag);
	}
	if (!myVeryLowQualityFlag)
		RenderTrails();
	// 10. The shader selection is cleared (the custom shaders deactivated
	// above); the next draws set their own states.
	(void)renderer->SetRenderStates(QR_RenderStates(), -1);
	QR_Render::LeaveDeviceLock();
}

// Draws from the device buffers in three steps: base, foam passes, then flat depth. Each draw sets
// the pass index first, then the object constants, then the shader; keep that order when adding a
// draw.
void TV3D_Water::PrivDrawBuffers(QR_CustomShader* aShader, const f32* aConstants, s32 aRegisters, bool aDepthPassFlag)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!myVertexBuffer || !myIndexBuffer)
		return;
	// The low-detail mesh is used at low-end quality if both of its buffers exist. The full mesh
	// is the fallback, which is why its buffers are required above in either case. Counts must
	// come from the same mesh as the buffers.
	const bool lowFlag = !myHighEndFlag && myLowVertexBuffer && myLowIndexBuffer;
	QR_VertexBuffer* vertices = lowFlag ? myLowVertexBuffer : myVertexBuffer;
	QR_IndexBuffer* indices = lowFlag ? myLowIndexBuffer : myIndexBuffer;
	const s32 vertexCount = lowFlag ? myLowMeshVerts.Count() : myMeshVerts.Count();
	const s32 triangles = (lowFlag ? myLowMeshIndices.Count() : myMeshIndices.Count()) / 3;
	const auto draw = [&](QR_VertexBuffer* aVertices, QR_IndexBuffer* anIndices, s32 aVertexCount, s32 aTriangles) {
		QR_VertexBuffer* streams[1] = {aVertices};
		renderer->DrawIndexedVertexBufferRange(streams, anIndices, QR_PRIM_TRIANGLE_LIST, 0, aVertexCount, 0, aTriangles);
		++myDrawCount;
	};
	myWaterSurface->myPassIndex = -1;
	renderer->SetObjectConstants(myWaterSurface, 0xFFFFFFFFu, myTime, -1);
	aShader->Activate();
	aShader->SetConstants(0, aRegisters, aConstants);
	draw(vertices, indices, vertexCount, triangles);
	const s32 passes = myWaterSurface->mySurface ? s32(myWaterSurface->mySurface->myPasses.size()) : 0;
	if (!myVeryLowQualityFlag && passes > 0)
	{
		// With a depth pass still to come, the foam passes keep Render's states, with depth writes
		// off. Otherwise they go back to the default states without culling.
		if (!aDepthPassFlag)
		{
			QR_RenderStates states;
			states.myCullMode = QR_CULL_NONE;
			(void)renderer->SetRenderStates(states, -1);
		}
		PrivFoamPixelConstants(true);
		QR_CustomShader* shader = aShader;
		// The low end has a separate shader for the foam passes. It needs its own SetConstants
		// call, as the registers were given to the base shader's object.
		if (!myHighEndFlag && myLowPass2Shader)
		{
			shader = myLowPass2Shader;
			shader->Activate();
			shader->SetConstants(0, aRegisters, aConstants);
		}
		for (s32 pass = 0; pass < passes; ++pass)
		{
			myWaterSurface->myPassIndex = pass;
			renderer->SetObjectConstants(myWaterSurface, 0xFFFFFFFFu, myTime, -1);
			shader->Activate();
			draw(vertices, indices, vertexCount, triangles);
		}
		// Back to the base pass, so that the depth draw below and later users of the surface don't
		// inherit the last foam pass.
		myWaterSurface->myPassIndex = -1;
	}
	if (aDepthPassFlag && myNoYWavesShader)
	{
		// The flat water writes its depth, no colour: the waves' own
		// depth stays out of the scene's depth.
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myColorWriteMask = 0;
		(void)renderer->SetRenderStates(states, -1);
		// The water surface's pass stays selected: with colour writes off
		// only its depth lands (a constant colour set here would stay the
		// renderer's for the draws after the water).
		myNoYWavesShader->Activate();
		myNoYWavesShader->SetConstants(0, aRegisters, aConstants);
		// A flat surface needs no fine vertices, so the low-detail mesh serves here even at
		// high-end quality, with the full mesh as fallback.
		const bool lowBuffersFlag = myLowVertexBuffer && myLowIndexBuffer;
		draw(lowBuffersFlag ? myLowVertexBuffer : myVertexBuffer, lowBuffersFlag ? myLowIndexBuffer : myIndexBuffer,
			lowBuffersFlag ? myLowMeshVerts.Count() : myMeshVerts.Count(),
			(lowBuffersFlag ? myLowMeshIndices.Count() : myMeshIndices.Count()) / 3);
		++myDepthPassCount;
		// Colour writes are switched on again at once, since the mask would otherwise stay off for
		// what is drawn next.
		states.myColorWriteMask = 7;
		(void)renderer->SetRenderStates(states, -1);
	}
	aShader->Deactivate();
}

// Draws without device buffers, for the disc or the full map mesh. The low-detail mesh isn't used
// here, and no flat depth pass follows.
void TV3D_Water::PrivDrawArrays(QR_CustomShader* aShader, const f32* aConstants, s32 aRegisters, bool aDomeFlag)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QC_GrowingArray<TV3D_WaterVertex>& verts = aDomeFlag ? myDomeVerts : myMeshVerts;
	const QC_GrowingArray<u16>& indices = aDomeFlag ? myDomeIndices : myMeshIndices;
	if (verts.Count() == 0 || indices.Count() == 0)
		return;
	// Copies the whole geometry into memory the renderer lends until EndIndexedPrimitives, so a
	// surface with three passes copies it four times. If no memory is given, nothing is drawn and
	// the End call is left out.
	const auto draw = [&]() {
		void* vertexMemory = nullptr;
		u16* indexMemory = nullptr;
		if (!renderer->BeginIndexedPrimitives(QR_PRIM_TRIANGLE_LIST, verts.Count(), s32(sizeof(TV3D_WaterVertex)), &vertexMemory,
				indices.Count(), &indexMemory))
			return false;
		std::memcpy(vertexMemory, verts.GetData(), std::size_t(verts.Count()) * sizeof(TV3D_WaterVertex));
		std::memcpy(indexMemory, indices.GetData(), std::size_t(indices.Count()) * sizeof(u16));
		renderer->EndIndexedPrimitives();
		++myDrawCount;
		return true;
	};
	myWaterSurface->myPassIndex = -1;
	renderer->SetObjectConstants(myWaterSurface, 0xFFFFFFFFu, myTime, -1);
	aShader->Activate();
	aShader->SetConstants(0, aRegisters, aConstants);
	// A failed base draw skips the foam passes, which would otherwise lie on water that isn't
	// there.
	if (draw())
	{
		const s32 passes = myWaterSurface->mySurface ? s32(myWaterSurface->mySurface->myPasses.size()) : 0;
		if (passes > 0)
			PrivFoamPixelConstants(false);
		for (s32 pass = 0; pass < passes; ++pass)
		{
			myWaterSurface->myPassIndex = pass;
			renderer->SetObjectConstants(myWaterSurface, 0xFFFFFFFFu, myTime, -1);
			aShader->Activate();
			(void)draw();
		}
		myWaterSurface->myPassIndex = -1;
	}
	aShader->Deactivate();
}
