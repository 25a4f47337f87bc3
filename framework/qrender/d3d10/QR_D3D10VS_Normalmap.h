// The normal-map shader ("NORMAL_MAP") on the GL back end: its compiled
// record and its instance.
//
// QR_D3D10VS_NM_CompiledVertexShader writes the normal-map HLSL of each
// variant (ambient and the three light passes, the special ones under their
// flags), adapts it and compiles it (cache group "normalmap"); the record's
// vertex layout comes from its first variant. Input elements: the stream
// formats with the raw flag (0x4000), otherwise the instance's shared list
// of the record's packing mode (0 float, 2 wide, else compact, with the
// vertex colour when the record reads it). Binding hands the variant to the
// renderer's state shadow; the layout is set by the activation.
//
// QR_D3D10VS_Normalmap keeps the four shared lists (built by
// InvalidateState, freed by Unload); activation of another shader resets
// its cached constants and uploads c0 (0, 2, 1, 0.5); a change of record sets
// the record's layout and stream count.
//
// Threads: under the device lock.
#pragma once

#include "QR_D3DVS_Normalmap.h"
#include "QR_VertexElements.h"

#include <memory>
#include <vector>

class QR_RenderD3D10;
class QR_D3D10Shader;
class QR_D3D10InputLayout;

class QR_D3D10VS_NM_CompiledVertexShader : public QR_D3DVS_NM_CompiledVertexShader
{
public:
	explicit QR_D3D10VS_NM_CompiledVertexShader(QR_RenderD3D10& aRender);
	~QR_D3D10VS_NM_CompiledVertexShader() override;

	bool CreateVertexShader(s32 aVariant) override;
	void Unload() override;
	bool CreateVariants() override;
	// The variant as the renderer's vertex program for the next draw; false
	// for a variant the record has not created.
	bool SetDeviceShader(s32 aVariant);
	// The wind flag, diffuse mode 3 or a texture output of code 26, with a
	// colour in the first stream's format.
	bool UsesVertexColor() const;

	// The instance's shared lists (not owned).
	const std::vector<QR_InputElement10>* myCompactDeclaration = nullptr;
	const std::vector<QR_InputElement10>* myFloatDeclaration = nullptr;
	const std::vector<QR_InputElement10>* myCompactColorDeclaration = nullptr;
	const std::vector<QR_InputElement10>* myWideDeclaration = nullptr;

	std::unique_ptr<QR_D3D10InputLayout> myLayout;

private:
	QR_RenderD3D10& myRender;
	std::unique_ptr<QR_D3D10Shader> myShaders[NM_VARIANT_COUNT];
	std::unique_ptr<QR_D3D10Shader> mySpecialShaders[2]; // -1, -2
};

class QR_D3D10VS_Normalmap : public QR_D3DVS_Normalmap
{
public:
	explicit QR_D3D10VS_Normalmap(QR_RenderD3D10& aRender);
	~QR_D3D10VS_Normalmap() override;

	// Makes ourInstance (with its shared lists) when there is none.
	static QR_D3D10VS_Normalmap* Create(QR_RenderD3D10& aRender);
	static void Destroy();
	static inline QR_D3D10VS_Normalmap* ourInstance = nullptr;

	bool Activate(QR_VertexShaderEntry* anEntry) override;
	void Unload() override;
	void InvalidateState() override;
	QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override;
	bool SetDeviceShader(s32 aVariant) override;

	// The normal-map packed layouts, all in stream 0.
	static std::vector<QR_InputElement10> GetCompactElements(bool aColourFlag);
	static std::vector<QR_InputElement10> GetFloatElements();
	static std::vector<QR_InputElement10> GetWideElements();

	std::vector<QR_InputElement10> myCompactDeclaration;
	std::vector<QR_InputElement10> myFloatDeclaration;
	std::vector<QR_InputElement10> myCompactColorDeclaration;
	std::vector<QR_InputElement10> myWideDeclaration;

private:
	QR_RenderD3D10& myRender;
};
