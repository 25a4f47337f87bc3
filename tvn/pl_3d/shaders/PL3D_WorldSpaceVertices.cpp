/*
 * Sets up the default vertex shader for vertices that are already in world space, and recovers an
 * object's world matrix from the published world-view matrix. Begin obtains an entry, or reuses a
 * held one, then activates it with the view matrix standing in as world-view; End gives the entry
 * back to the default shader.
 */
#include "PL3D_WorldSpaceVertices.h"

#include "QC_Matrix44.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_Render.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

namespace
{
	// The default shader's entry for the vertices (one reference more).
	QR_VertexShaderEntry* locWorldSpaceEntry(QR_VertexShader& aShader, u32 aFormat, f32 aWorldUVSize)
	{
		// Position (and normal), colour and one texture set, the view matrix
		// alone.
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = aFormat;
		key.myTexSourceCount = 1;
		key.myTexSources[0] = 0;
		// The same test decides in locActivateWorldSpace whether the map size is filled in, so an
		// entry has to be activated with the kind of size it was made for.
		if (aWorldUVSize > 0.0f)
		{
			key.myTexSourceCount = 2;
			key.myTexSources[1] = QR_VSSRC_WORLD_UV01 | QR_VSSRC_CONSTANTS;
		}
		return aShader.GetCompiledShader(key);
	}

	void locActivateWorldSpace(QR_VertexShader& aShader, QR_VertexShaderEntry* anEntry, f32 aWorldUVSize)
	{
		(void)aShader.Activate(anEntry);
		// With no object transform, world-view is the view matrix itself. The pointer stays set
		// after End, which handles the entry alone.
		QR_View::ourCurrentWorldView = QR_View::ourCurrentView ? &QR_View::ourCurrentView->myViewMatrix : nullptr;
		QR_D3DVS_NormalMesh::UseWorldSpaceInputs(&aShader);
		// The inputs are filled in before SetConstants runs; a default shader of another type
		// skips the map size.
		if (auto* generated = aWorldUVSize > 0.0f ? dynamic_cast<QR_D3DVS_NormalMesh*>(&aShader) : nullptr)
		{
			generated->myConstantInputs.myMapSize[0] = aWorldUVSize;
			generated->myConstantInputs.myMapSize[1] = aWorldUVSize;
		}
		(void)aShader.SetConstants(nullptr);
	}
}

QR_VertexShaderEntry* PL3D_BeginWorldSpaceVertices(u32 aFormat, f32 aWorldUVSize)
{
	// A draw's own entry: asked for now, given back by its End.
	QR_VertexShaderEntry* entry = nullptr;
	return PL3D_BeginWorldSpaceVertices(entry, aFormat, aWorldUVSize);
}

QR_VertexShaderEntry* PL3D_BeginWorldSpaceVertices(QR_VertexShaderEntry*& aHeldEntry, u32 aFormat, f32 aWorldUVSize)
{
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	if (!shader)
		return nullptr;
	// A held entry keeps the format and texture sets of its first call, so later calls must pass
	// the same format. The world size may change between positive values, as it is set at each
	// activation and is not part of the key.
	if (!aHeldEntry)
		aHeldEntry = locWorldSpaceEntry(*shader, aFormat, aWorldUVSize);
	if (aHeldEntry)
		locActivateWorldSpace(*shader, aHeldEntry, aWorldUVSize);
	return aHeldEntry;
}

void PL3D_EndWorldSpaceVertices(QR_VertexShaderEntry* anEntry)
{
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	if (shader && anEntry)
		shader->ReleaseCompiledShader(anEntry);
}

bool PL3D_GetCurrentObjectWorldMatrix(f32 (&aMatrixOut)[16])
{
	const QR_View* view = QR_View::ourCurrentView;
	const QC_Matrix44* worldView = QR_View::ourCurrentWorldView;
	if (!view || !worldView)
		return false;
	// World-view times the camera's world matrix cancels the view and leaves the world matrix,
	// provided both belong to the same view. Without rotation, translations (850, 0, 570) and (10,
	// 0, 20) give (860, 0, 590).
	const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
	for (s32 r = 0; r < 4; ++r)
		for (s32 c = 0; c < 4; ++c)
			aMatrixOut[r * 4 + c] = worldView->m[r][0] * camera.m[0][c] + worldView->m[r][1] * camera.m[1][c]
				+ worldView->m[r][2] * camera.m[2][c] + worldView->m[r][3] * camera.m[3][c];
	return true;
}
