/*
 * Turns a record's key into GL vertex programs and the one input layout they share, then binds and
 * releases them. CreateVariants computes a variant's register bases, and CreateVertexShader picks
 * the input elements, writes and adapts the HLSL, compiles it and stores the result.
 * SetDeviceShader passes a stored program to the renderer, whose state shadow keeps plain
 * pointers, so Unload clears them there before it deletes anything. The two free functions at the
 * end need no record, and the normal-map record compiles through the first of them as well.
 */
#include "QR_D3D10VS_NormalMesh.h"

#include "QC_Debug.h"
#include "QC_Str.h"
#include "QR_D3D10ShaderAdapt.h"
#include "QR_D3D10Texture.h"
#include "QR_RenderD3D10.h"
#include "QR_VertexFormat.h"

namespace
{
	// With this flag in the key the elements come from the stream formats, even if packing is
	// allowed and the compression mode is not 0.
	constexpr u32 theNormalMeshRawFlag = 0x4000;
}

QR_D3D10VS_CompiledVertexShaderData::QR_D3D10VS_CompiledVertexShaderData(QR_RenderD3D10& aRender) : myRender(aRender)
{
}

QR_D3D10VS_CompiledVertexShaderData::~QR_D3D10VS_CompiledVertexShaderData()
{
	Unload();
}

// Negative variants index the special array: -1 gives slot 0 and -2 gives slot 1. Nothing is
// range-checked here, so callers must pass a variant that has a slot.
std::unique_ptr<QR_D3D10Shader>& QR_D3D10VS_CompiledVertexShaderData::PrivShaderSlot(s32 aVariant)
{
	return aVariant >= 0 ? myShaders[aVariant] : mySpecialShaders[-aVariant - 1];
}

QR_ShaderRegisterBases* QR_D3D10VS_CompiledVertexShaderData::PrivBasesSlot(s32 aVariant)
{
	return aVariant >= 0 ? &myVariants[aVariant] : &mySpecialVariants[-aVariant - 1];
}

bool QR_D3D10VS_CompiledVertexShaderData::UsesVertexColor() const
{
	const bool readsFlag = (myKey.myFlags & QR_VSKEY_WIND) != 0 || myKey.myDiffuseMode == 3;
	return readsFlag && (myKey.myStreamFormats[0] & QR_VERTEXFLAG_COLOR) != 0;
}

bool QR_D3D10VS_CompiledVertexShaderData::CreateVariants()
{
	QR_Render::EnterDeviceLock();
	// CreateVertexShader makes a layout only when there is none, so the old one must go for the
	// present key to get its own.
	myLayout.reset();
	myDeclaration = nullptr;
	bool resultFlag = true;
	const s32 lastVariant = myKey.myDiffuseMode != 0 ? VARIANT_COUNT - 1 : 0;
	for (s32 variant = 0; variant <= lastVariant && resultFlag; ++variant)
	{
		// The bases come first: CreateVertexShader stores myDeviceShader in the same structure,
		// and a later assignment would overwrite it.
		myVariants[variant] = ComputeRegisterBases(variant);
		resultFlag = CreateVertexShader(variant);
	}
	const s32 specials[2] = {SPECIAL_VCOL, SPECIAL_WSPOSANDWSNORMAL};
	const u32 specialFlags[2] = {QR_VSKEY_SPECIAL_VCOL, QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL};
	for (int i = 0; i < 2 && resultFlag; ++i)
		if (myKey.myFlags & specialFlags[i])
		{
			*PrivBasesSlot(specials[i]) = ComputeRegisterBases(specials[i]);
			resultFlag = CreateVertexShader(specials[i]);
		}
	QR_Render::LeaveDeviceLock();
	return resultFlag;
}

bool QR_D3D10VS_CompiledVertexShaderData::CreateVertexShader(s32 aVariant)
{
	// Input elements: from the stream formats unless a packed layout is used.
	std::vector<QR_InputElement10> elements;
	if (!(myKey.myFlags & QR_VSKEY_PACKED_ALLOWED) || (myKey.myFlags & theNormalMeshRawFlag)
		|| myKey.myCompressionMode == 0)
	{
		QR_InputElement10 built[QR_MAX_VERTEX_ELEMENTS];
		const s32 count = QR_BuildInputElements10(myKey.myStreamCount, myKey.myStreamFormats, built);
		elements.assign(built, built + count);
	}
	else
	{
		const std::vector<QR_InputElement10>* shared = myKey.myCompressionMode == 1
			? (UsesVertexColor() ? myCompactColorDeclaration : myCompactDeclaration)
			: myWideDeclaration;
		if (!shared)
		{
			QC_ERROR("No shared input elements for compression mode %u", myKey.myCompressionMode);
			return false;
		}
		// The list depends on the key and not on the variant, which is why one layout can serve
		// every program of the record.
		elements = *shared;
	}

	QR_ShaderText text;
	WriteHLSLSource(aVariant, text);
	QC_Str<char> source(text.GetText());
	(void)QR_AdaptShaderForD3D10(source, elements.data(), u32(elements.size()));

	std::unique_ptr<QR_D3D10Shader> shader = QR_D3D10VS_CompileVariant(myRender, source.GetText(), "standard");
	if (!shader)
	{
		QC_ERROR("%s", source.GetText());
		return false;
	}
	if (!myLayout)
	{
		myLayout = QR_RenderD3D10::CreateInputLayout(elements.data(), u32(elements.size()));
		if (!myLayout)
			return false;
		myDeclaration = myLayout.get();
	}
	// Stored only when both program and layout exist, so a failed call leaves the slot as it was.
	PrivShaderSlot(aVariant) = std::move(shader);
	PrivBasesSlot(aVariant)->myDeviceShader = PrivShaderSlot(aVariant).get();
	return true;
}

void QR_D3D10VS_CompiledVertexShaderData::Unload()
{
	QR_Render::EnterDeviceLock();
	QR_RenderD3D10::StateShadow& shadow = myRender.myShadow;
	// The shadow must drop its pointer before the object is freed; otherwise a new object at the
	// same address would compare equal in SetDeviceShader and not be bound.
	shadow.ForgetInputLayout(myLayout.get());
	myLayout.reset();
	myDeclaration = nullptr;
	for (s32 variant : {0, 1, 2, 3, 4, 5, s32(SPECIAL_VCOL), s32(SPECIAL_WSPOSANDWSNORMAL)})
	{
		std::unique_ptr<QR_D3D10Shader>& slot = PrivShaderSlot(variant);
		shadow.ForgetVertexShader(slot.get(), "normalmesh");
		slot.reset();
		PrivBasesSlot(variant)->myDeviceShader = nullptr;
	}
	QR_Render::LeaveDeviceLock();
}

bool QR_D3D10VS_CompiledVertexShaderData::SetDeviceShader(s32 aVariant)
{
	const QR_D3D10Shader* shader = PrivShaderSlot(aVariant).get();
	if (!shader)
		return false;
	if (myRender.myShadow.myVertexShader != shader || myRender.myShadow.myInputLayout != myLayout.get())
		myRender.SetVertexShader(shader, myLayout.get());
	return true;
}

std::unique_ptr<QR_D3D10Shader> QR_D3D10VS_CompileVariant(QR_RenderD3D10& aRender, const char* aSource,
	const char* aCacheGroup)
{
	// A program the driver refuses is compiled once more without its cache
	// entry; a source that does not compile fails at once.
	std::unique_ptr<QR_D3D10Shader> shader;
	for (int attempt = 0; attempt < 2 && !shader; ++attempt)
	{
		if (attempt == 1)
			aRender.ShaderCache_DeleteEntry(aSource, aCacheGroup);
		bool compileFailedFlag = false;
		shader = aRender.CreateShader(aSource, false, &compileFailedFlag, aCacheGroup);
		// The flag tells a source that does not compile, which would fail the same way again, from
		// a program the driver rejects, where stale cached GLSL may be the cause.
		if (compileFailedFlag)
			break;
	}
	return shader;
}

void QR_D3D10VS_CommitClipProjection(QR_RenderD3D10& aRender)
{
	// Pre-transformed positions are pixels of the bound target: a render
	// target's own size, the back buffer's without one.
	s32 width = aRender.mySettings.myWidth;
	s32 height = aRender.mySettings.myHeight;
	const QR_D3D10_Texture* target =
		aRender.myRenderTarget ? QR_RenderD3D10::GetTextureData(aRender.myRenderTarget) : nullptr;
	if (target)
	{
		width = target->myWidth;
		height = target->myHeight;
	}
	// A size of zero or less counts as 1, which keeps the divisions below defined.
	width = width > 0 ? width : 1;
	height = height > 0 ? height : 1;
	f32* reg = aRender.myShadow.myRegisters[QR_RenderD3D10::FIRST_VERTEX_REGISTER];
	reg[0] = 1.0f / f32(width);
	// Negative because pixel rows count downwards while clip-space y points up. A 1280 by 720
	// target gives 0.00078125 and about -0.00139.
	reg[1] = -1.0f / f32(height);
	reg[2] = 0.0f;
	reg[3] = 0.0f;
	// The register was written straight into the shadow, so the change has to be reported here.
	aRender.MarkRegistersChanged(QR_RenderD3D10::FIRST_VERTEX_REGISTER, 1);
}
