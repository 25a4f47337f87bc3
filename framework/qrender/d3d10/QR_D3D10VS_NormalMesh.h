// QR_D3D10VS_CompiledVertexShaderData: the GL back end's compiled record of
// the generated normal-mesh vertex shader. Its variants are written as HLSL
// (the Direct3D 10 flavour), adapted (QR_AdaptShaderForD3D10: constants 18
// registers up, integer inputs), compiled through the renderer's shader
// compile (cache group "standard") into separable GL programs; the record's
// vertex layout is made from its input elements with its first variant.
// Binding hands the variant and the layout to the renderer's state shadow,
// which binds them at the next draw.
//
// The packed layouts (compression modes 1 and 2) take their input elements
// from the shared lists the instance gives the record (myCompactDeclaration,
// myCompactColorDeclaration, myWideDeclaration); without them a packed
// record cannot be created.
//
// Threads: under the device lock, on the render thread or a loading thread
// (whose shared context the renderer provides).
#pragma once

#include "QR_D3DVS_NormalMesh.h"
#include "QR_VertexElements.h"

#include <memory>
#include <vector>

class QR_RenderD3D10;
class QR_D3D10Shader;
class QR_D3D10InputLayout;

class QR_D3D10VS_CompiledVertexShaderData : public QR_D3DVS_CompiledVertexShaderData
{
public:
	explicit QR_D3D10VS_CompiledVertexShaderData(QR_RenderD3D10& aRender);
	~QR_D3D10VS_CompiledVertexShaderData() override;

	bool CreateVertexShader(s32 aVariant) override;
	void Unload() override;
	bool CreateVariants() override;

	// Makes the variant and the record's layout the renderer's vertex stage
	// for the next draw; false for a variant the record has not created.
	bool SetDeviceShader(s32 aVariant);
	// Whether the record reads the vertex colour: the wind flag or diffuse
	// mode 3, with a colour in the first stream's format.
	bool UsesVertexColor() const;

	// The instance's shared lists of the packed layouts (not owned).
	const std::vector<QR_InputElement10>* myCompactDeclaration = nullptr;
	const std::vector<QR_InputElement10>* myCompactColorDeclaration = nullptr;
	const std::vector<QR_InputElement10>* myWideDeclaration = nullptr;

	std::unique_ptr<QR_D3D10InputLayout> myLayout; // also in myDeclaration

private:
	std::unique_ptr<QR_D3D10Shader>& PrivShaderSlot(s32 aVariant);
	QR_ShaderRegisterBases* PrivBasesSlot(s32 aVariant);

	QR_RenderD3D10& myRender;
	std::unique_ptr<QR_D3D10Shader> myShaders[VARIANT_COUNT];
	std::unique_ptr<QR_D3D10Shader> mySpecialShaders[2]; // -1, -2
};

// A generated vertex program from its adapted HLSL through the renderer's
// compile, cached in aCacheGroup; a program the driver refuses is compiled
// once more without its cache entry. Null on failure.
std::unique_ptr<QR_D3D10Shader> QR_D3D10VS_CompileVariant(QR_RenderD3D10& aRender, const char* aSource,
	const char* aCacheGroup);

// The normal-mesh shader's c0 on this back end: (1 / width, -1 / height, 0,
// 0) of the bound target: a render-target texture's size, the back buffer's
// without one,
// written into vertex register 0 of the renderer's register file after the
// object's constants.
void QR_D3D10VS_CommitClipProjection(QR_RenderD3D10& aRender);
