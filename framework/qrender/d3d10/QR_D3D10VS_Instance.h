// QR_D3D10VS_NormalMesh: the normal-mesh shader ("NORMAL_MESH") on the GL
// back end, the instance over the compiled records of
// QR_D3D10VS_NormalMesh.h. It keeps the three shared input-element lists of
// the packed layouts (built by InvalidateState, freed by Unload) and hands
// them to every record it makes; activation makes an entry current (c0 is
// (0.5, 2, 1, 0) after a switch of shaders), binding hands the record's
// variant to the renderer's state shadow, and every constant upload ends
// with the clip projection in c0 (QR_D3D10VS_CommitClipProjection).
//
// One instance at a time (ourInstance), made by the renderer's set-up.
// Threads: under the device lock.
#pragma once

#include "QR_D3D10VS_NormalMesh.h"

class QR_D3D10VS_NormalMesh : public QR_D3DVS_NormalMesh
{
public:
	explicit QR_D3D10VS_NormalMesh(QR_RenderD3D10& aRender);
	~QR_D3D10VS_NormalMesh() override;

	// Makes ourInstance (with its shared lists) when there is none; the
	// instance either way.
	static QR_D3D10VS_NormalMesh* Create(QR_RenderD3D10& aRender);
	// Drops the registry's reference of ourInstance.
	static void Destroy();
	static inline QR_D3D10VS_NormalMesh* ourInstance = nullptr;

	// Null: forgets the current entry and the registry's current shader.
	// Otherwise this becomes the current shader (its cached constants
	// forgotten, c0 uploaded) and the entry's record the current one, with
	// the renderer's stream count of the record. False for null.
	bool Activate(QR_VertexShaderEntry* anEntry) override;
	// The base unload, then the shared lists go.
	void Unload() override;
	// The base invalidation, then the shared lists are built again.
	void InvalidateState() override;
	QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override;
	bool SetDeviceShader(s32 aVariant) override;
	void CommitConstants() override;

	// The packed layouts' elements, all in stream 0: compact (mode 1, with
	// or without the vertex colour after the normal) and wide (mode 2).
	static std::vector<QR_InputElement10> GetCompactElements(bool aColourFlag);
	static std::vector<QR_InputElement10> GetWideElements();

	std::vector<QR_InputElement10> myCompactDeclaration;
	std::vector<QR_InputElement10> myCompactColorDeclaration;
	std::vector<QR_InputElement10> myWideDeclaration;

private:
	QR_RenderD3D10& myRender;
};
