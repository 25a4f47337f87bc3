// The tree light and the ground shadows of the manager: which trees cast a
// ground shadow and along which sun, the shadow pass, the lighting
// registers of the tree draws, and the culling of the fallback cells.
#include "TV3D_SpeedTree.h"

#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeGroundShadow.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeShaderText.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "QC_Debug.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
	// The tallest tree height that casts a ground shadow only with a
	// rendered shadow texture of its type.
	constexpr f32 locShadowHeight = 15.0f;

	void locLightSet(f32* aRegister, f32 anX, f32 aY, f32 aZ, f32 aW)
	{
		aRegister[0] = anX;
		aRegister[1] = aY;
		aRegister[2] = aZ;
		aRegister[3] = aW;
	}
}

// Both branches set the vertical part to -0.6667 and normalise again, so a flat sun is steepened
// and a steep one flattened: (0.8, -0.6, 0) has n = 1.041 and becomes (0.768, -0.640, 0). A
// direction with aY exactly -0.6667 stays as it came.
void TV3D_SpeedTree::ClampShadowDirection(f32& anX, f32& aY, f32& aZ)
{
	constexpr f32 steep = -0.6667f;
	constexpr f32 steepSquared = 0.44448888f;
	if (aY > steep)
	{
		const f32 n = std::sqrt(anX * anX + aZ * aZ + steepSquared);
		anX /= n;
		aY = steep / n;
		aZ /= n;
	}
	else if (aY < steep)
	{
		// A sun straight overhead has no horizontal part for a shadow to reach along, so z
		// supplies one: (0, -1, 0) becomes about (0, -0.895, 0.447).
		if (anX == 0.0f && aZ == 0.0f)
			aZ = 0.333f;
		const f32 n = std::sqrt(anX * anX + aZ * aZ + steepSquared);
		anX /= n;
		aY = steep / n;
		aZ /= n;
	}
}

void TV3D_SpeedTree::ShadowFrame(const f32 (&aSun)[3], f32 (&aDirectionOut)[3], f32 (&aSideOut)[3])
{
	f32 s[3] = {aSun[0], aSun[1], aSun[2]};
	ClampShadowDirection(s[0], s[1], s[2]);
	f32 side[3] = {-1.0f, 0.0f, 0.0f};
	// A direction that still points almost straight down has too little horizontal part to take a
	// side axis from, and keeps the fixed x axis. The clamp lets such directions through: (0.01,
	// -1, 0) leaves it with y near -0.9999.
	if (-s[1] < 0.995f)
	{
		side[0] = -s[2];
		side[1] = 0.0f;
		side[2] = s[0];
	}
	const f32 length = std::sqrt(side[0] * side[0] + side[2] * side[2]);
	// The sign flips while the axis becomes a unit vector, so the direction (0.768, -0.640, 0)
	// gets the side (0, 0, -1). A zero length only skips the division.
	for (f32& k : side)
		k = length > 0.0f ? -k / length : -k;
	std::copy(s, s + 3, aDirectionOut);
	std::copy(side, side + 3, aSideOut);
}

// Decides between the bits "casts" (7) and "casts none" (0). Simple mode clears bits 5 to 7 and
// sets bit 0 whatever the tree was given.
u32 TV3D_SpeedTree::GroundShadowFlags(u32 aFlags, f32 aHeight, bool aTextureFlag, bool aShadowsFlag, bool aSimpleFlag)
{
	constexpr u32 notInSimple = (1u << 5) | (1u << 6) | TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW;
	if (aSimpleFlag)
		return (aFlags & ~notInSimple) | TV3D_SpeedTreeObject::FLAG_NO_GROUND_SHADOW;
	if (!aShadowsFlag)
		aFlags &= ~TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW;
	// A tree that already carries one of bits 0, 5, 6 or 7 keeps its choice; only an undecided one
	// is judged by height or texture. With shadows on and no texture, a height of 15 gets bit 0
	// and 15.1 gets bit 7.
	if (aFlags & (notInSimple | TV3D_SpeedTreeObject::FLAG_NO_GROUND_SHADOW))
		return aFlags;
	return aFlags
		| (aShadowsFlag && (aHeight > locShadowHeight || aTextureFlag) ? TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW
																	   : TV3D_SpeedTreeObject::FLAG_NO_GROUND_SHADOW);
}

void TV3D_SpeedTree::FinishLoading()
{
	// 1. The shadow flags of every tree.
	const bool shadowsFlag = myShadowsOptionFlag && !mySimpleModeFlag;
	for (TV3D_SpeedTreeForest* forest : myForests)
		for (TV3D_SpeedTreeObject* tree : forest->myTrees)
		{
			if (!tree)
				continue;
			u32& flags = tree->myFlags;
			if (mySimpleModeFlag)
			{
				flags = GroundShadowFlags(flags, 0.0f, false, false, true);
				continue;
			}
			const TV3D_SpeedTreeTemplateData* shared = tree->GetTemplate();
			// The height is the model's, without the tree's own size factor, so all trees of a
			// type are judged by the same number.
			const f32 height = shared ? shared->myBoundingBox[4] - shared->myBoundingBox[1] : 0.0f;
			const bool textureFlag = shared && !shared->myShadowTextureName.IsEmpty();
			flags = GroundShadowFlags(flags, height, textureFlag, shadowsFlag, false);
		}
	// 2.
	if (!shadowsFlag)
		return;
	// 3. The sun's direction, clamped, and the side axis across it.
	f32 sun[3] = {0.0f, -1.0f, 0.0f}, color[3] = {}, overbright = 1.0f;
	(void)TV3D_SpeedTreeWorldSun(sun, color, overbright);
	// The two axes are stored before any grid is built, because BuildGroundShadow below takes them
	// as its light and side.
	ShadowFrame(sun, myShadowDirection, myShadowSide);
	// 4. - 6.
	std::vector<TV3D_SpeedTreeGroundShadowVertex> vertices;
	std::vector<u16> indices;
	for (TV3D_SpeedTreeForest* forest : myForests)
	{
		// The three walks must stay in this order: each type's old surface is released, then every
		// flagged tree, instances included, builds its grid, and only then does the type's own
		// tree batch them.
		for (TV3D_SpeedTreeObject* tree : forest->myTrees)
			if (tree && !tree->IsInstance() && tree->GetTemplate())
				tree->GetTemplate()->ReleaseShadowSurface();
		for (TV3D_SpeedTreeObject* tree : forest->myTrees)
			if (tree && (tree->myFlags & TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW))
				(void)tree->BuildGroundShadow(vertices, indices, myShadowDirection, myShadowSide);
		for (TV3D_SpeedTreeObject* tree : forest->myTrees)
			if (tree && !tree->IsInstance() && tree->GetTemplate() && !tree->GetTemplate()->BuildShadowBatches())
				QC_LOG("TV3D_SpeedTree::FinishLoading: the ground shadows of %s are not all batched",
					tree->GetTemplate()->myNames[0].GetBuffer());
	}
}

void TV3D_SpeedTree::RenderShadows()
{
	// Zeroed ahead of the early returns, so that a frame without a shadow pass reports no draws.
	myShadowDrawCount = 0;
	QR_Render* renderer = QR_Render::ourRenderer;
	// 1.
	if (!myTreeShadowFlag || myRenderMode == 0 || !renderer || !QR_View::ourCurrentView)
		return;
	if (!myShadowShaderTriedFlag)
	{
		// Set before the attempt, so a shader that fails is tried and logged once and not again
		// each frame. The pass then still sets and restores its states but draws nothing.
		myShadowShaderTriedFlag = true;
		QR_CustomShader* shader = QR_CustomShader::Create();
		if (shader
			&& shader->Init("TreeShadowShaderHLSL", TV3D_SpeedTreeShaderText::GroundShadows().c_str(),
				TV3D_SpeedTreeShaderText::GroundShadowLayout(), TV3D_SpeedTreeShaderText::GROUND_SHADOW_REGISTERS, true))
			myShadowShader = shader;
		else
		{
			delete shader;
			QC_ERROR("TECHTEAM: TV3D_SpeedTree: the tree shader TreeShadowShaderHLSL could not be made");
		}
	}
	// 2.
	renderer->BeginPerfEvent(0xFFFFFFFFu, L"Speedtree Render Shadows");
	// 3. Laid on the ground: no depth writes, both faces.
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthWriteFlag = false;
	(void)renderer->SetRenderStates(states, -1);
	// 5.
	if (myShadowShader && !mySecondaryViewFlag)
	{
		QR_Render::EnterDeviceLock();
		for (TV3D_SpeedTreeForest* forest : myForests)
		{
			s32 index = -1;
			// Finds the first tree that is not an instance, where the chain of types starts. Null
			// slots of failed types are passed over.
			for (s32 i = 0; i < forest->GetTreeCount() && index < 0; ++i)
				if (forest->GetTree(i) && !forest->GetTree(i)->IsInstance())
					index = i;
			// The chain runs through myNextTypeIndex and ends at a negative index or at a slot
			// without a tree or template. The visit count bounds it by the number of trees, so a
			// chain that loops back cannot hang the frame while the device lock is held.
			for (s32 visits = 0; index >= 0 && visits < forest->GetTreeCount(); ++visits)
			{
				TV3D_SpeedTreeObject* own = forest->GetTree(index);
				TV3D_SpeedTreeTemplateData* shared = own ? own->GetTemplate() : nullptr;
				if (!shared)
					break;
				if (shared->myVisibleThisFrameFlag)
					myShadowDrawCount += shared->RenderShadowsGPUBatched();
				index = shared->myNextTypeIndex;
			}
		}
		QR_Render::LeaveDeviceLock();
	}
	// 6.
	(void)renderer->SetRenderStates(QR_RenderStates(), -1);
	renderer->EndPerfEvent();
}

void TV3D_SpeedTree::SetTopLight(f32 (*someRegisters)[4]) const
{
	// Straight down: towards the light is up, in camera space.
	const QR_View* view = QR_View::ourCurrentView;
	// Row 1 of the view matrix is where the world's y axis lands in camera space, as vectors
	// multiply from the left. Without a view the world's own up is kept.
	f32 up[3] = {0.0f, 1.0f, 0.0f};
	if (view)
		for (s32 k = 0; k < 3; ++k)
			up[k] = view->myViewMatrix.m[1][k];
	const f32 length = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
	for (f32& k : up)
		k = length > 0.0f ? k / length : k;
	locLightSet(someRegisters[9], up[0], up[1], up[2], 0.0f);
	u32 ambient = myAmbientColorWord;
	if (view)
		ambient = view->myAmbientColor;
	// Unpacks red, green and blue from bits 16, 8 and 0: 0x804020 gives about 0.50, 0.25 and 0.13.
	locLightSet(someRegisters[10], f32((ambient >> 16) & 0xFFu) / 255.0f, f32((ambient >> 8) & 0xFFu) / 255.0f,
		f32(ambient & 0xFFu) / 255.0f, 1.0f);
	// The manager's directional colour is the starting value, kept if the world sun call writes
	// none. The direction and overbright it also takes are not used here.
	f32 sun[3] = {}, color[3] = {myDirectionalColor[0], myDirectionalColor[1], myDirectionalColor[2]}, overbright = 1.0f;
	(void)TV3D_SpeedTreeWorldSun(sun, color, overbright);
	locLightSet(someRegisters[11], color[0], color[1], color[2], 1.0f);
}

// Rewrites register 11 only, so it has to run after whatever fills the common registers.
void TV3D_SpeedTree::SetTreeLight(f32 (*someRegisters)[4]) const
{
	// The light's direction stays (c9 from the common registers); the
	// ambient-shadow constant is the light's overbright for the call.
	locLightSet(someRegisters[11], myDirectionalColor[0] * myAmbientShadowConstant,
		myDirectionalColor[1] * myAmbientShadowConstant, myDirectionalColor[2] * myAmbientShadowConstant, 1.0f);
}

void TV3D_SpeedTree::CullFallbackCells()
{
	for (s32 i = 0; i < 9; ++i)
	{
		// A place of the 3 by 3 grid may have no cell, which is skipped.
		PL3D_WorldCell* cell = TV3D_SpeedTreeCellAtIndex(myFallbackGrid, i);
		if (cell)
			TV3D_SpeedTreeCullCell(*cell);
	}
}
