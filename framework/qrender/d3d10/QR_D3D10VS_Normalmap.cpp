/*
 * Builds the normal-map shader's compiled records and runs the single instance that owns their
 * shared input-element lists. The instance fills its lists in InvalidateState and lends their
 * addresses to the records it creates, which read them when they compile. Drawing takes two steps:
 * Activate sets the record's input layout and stream count, then SetDeviceShader swaps in the
 * program of the wanted variant and keeps that layout. Unloading a record removes its objects from
 * the renderer's state shadow before they are freed.
 */
#include "QR_D3D10VS_Normalmap.h"

#include "QC_Debug.h"
#include "QC_Str.h"
#include "QR_D3D10ShaderAdapt.h"
#include "QR_D3D10VS_NormalMesh.h"
#include "QR_RenderD3D10.h"
#include "QR_ShaderText.h"
#include "QR_VertexFormat.h"

namespace
{
	// The only thing that selects the stream formats here. Unlike the normal-mesh record,
	// compression mode 0 without this flag uses a shared list, the float one.
	constexpr u32 theNormalmapRawFlag = 0x4000;
}

QR_D3D10VS_NM_CompiledVertexShader::QR_D3D10VS_NM_CompiledVertexShader(QR_RenderD3D10& aRender) : myRender(aRender)
{
}

QR_D3D10VS_NM_CompiledVertexShader::~QR_D3D10VS_NM_CompiledVertexShader()
{
	Unload();
}

bool QR_D3D10VS_NM_CompiledVertexShader::UsesVertexColor() const
{
	bool readsFlag = (myKey.myFlags & QR_VSKEY_WIND) != 0 || myKey.myDiffuseMode == 3;
	// Outputs are searched from index 2 on. With no wind and diffuse mode 1, a vertex-colour code
	// in output 3 is enough to count as reading the colour, but the answer is still false if
	// stream 0 carries none.
	for (u32 o = 2; o < QR_VSOUT_REGISTER_COUNT && !readsFlag; ++o)
		readsFlag = myKey.myOutputCodes[o] == QR_VSOUT_VERTEXCOLOR;
	return readsFlag && (myKey.myStreamFormats[0] & QR_VERTEXFLAG_COLOR) != 0;
}

bool QR_D3D10VS_NM_CompiledVertexShader::CreateVariants()
{
	QR_Render::EnterDeviceLock();
	myLayout.reset();
	myDeclaration = nullptr;
	bool resultFlag = true;
	// The passes, then the special ones under their flags.
	for (s32 variant : {0, 1, 2, 3, s32(SPECIAL_VCOL), s32(SPECIAL_WSPOSANDWSNORMAL)})
	{
		// Variants the key does not call for are skipped, and after a failure so are the remaining
		// ones; the programs already made stay in their slots.
		if (!resultFlag || !HasVariant(variant))
			continue;
		*GetVariant(variant) = ComputeRegisterBases(variant);
		resultFlag = CreateVertexShader(variant);
	}
	QR_Render::LeaveDeviceLock();
	return resultFlag;
}

bool QR_D3D10VS_NM_CompiledVertexShader::CreateVertexShader(s32 aVariant)
{
	std::vector<QR_InputElement10> elements;
	if (myKey.myFlags & theNormalmapRawFlag)
	{
		QR_InputElement10 built[QR_MAX_VERTEX_ELEMENTS];
		const s32 count = QR_BuildInputElements10(myKey.myStreamCount, myKey.myStreamFormats, built);
		elements.assign(built, built + count);
	}
	else
	{
		// The vertex colour is asked about only after modes 0 and 2, because their lists always
		// contain it. Mode 1 with the wind flag and a colour in stream 0 ends at the compact
		// colour list.
		const std::vector<QR_InputElement10>* shared = myKey.myCompressionMode == 0 ? myFloatDeclaration
			: myKey.myCompressionMode == 2                                          ? myWideDeclaration
			: UsesVertexColor()                                                     ? myCompactColorDeclaration
																					: myCompactDeclaration;
		if (!shared)
		{
			QC_ERROR("No shared input elements for compression mode %u", myKey.myCompressionMode);
			return false;
		}
		elements = *shared;
	}

	QR_ShaderText text;
	WriteHLSLSource(aVariant, text);
	QC_Str<char> source(text.GetText());
	(void)QR_AdaptShaderForD3D10(source, elements.data(), u32(elements.size()));
	std::unique_ptr<QR_D3D10Shader> shader = QR_D3D10VS_CompileVariant(myRender, source.GetText(), "normalmap");
	if (!shader)
		return false;
	// The first variant that compiles makes the layout and later ones reuse it, as the elements
	// follow from the key alone.
	if (!myLayout)
	{
		myLayout = QR_RenderD3D10::CreateInputLayout(elements.data(), u32(elements.size()));
		if (!myLayout)
			return false;
		myDeclaration = myLayout.get();
	}
	std::unique_ptr<QR_D3D10Shader>& slot = aVariant >= 0 ? myShaders[aVariant] : mySpecialShaders[-aVariant - 1];
	slot = std::move(shader);
	GetVariant(aVariant)->myDeviceShader = slot.get();
	return true;
}

void QR_D3D10VS_NM_CompiledVertexShader::Unload()
{
	QR_Render::EnterDeviceLock();
	QR_RenderD3D10::StateShadow& shadow = myRender.myShadow;
	shadow.ForgetInputLayout(myLayout.get());
	myLayout.reset();
	myDeclaration = nullptr;
	for (s32 variant : {0, 1, 2, 3, s32(SPECIAL_VCOL), s32(SPECIAL_WSPOSANDWSNORMAL)})
	{
		std::unique_ptr<QR_D3D10Shader>& slot = variant >= 0 ? myShaders[variant] : mySpecialShaders[-variant - 1];
		shadow.ForgetVertexShader(slot.get(), "normalmap");
		slot.reset();
		// A variant without register bases yields null here, so the pointer is tested before it is
		// cleared.
		if (QR_ShaderRegisterBases* bases = GetVariant(variant))
			bases->myDeviceShader = nullptr;
	}
	QR_Render::LeaveDeviceLock();
}

bool QR_D3D10VS_NM_CompiledVertexShader::SetDeviceShader(s32 aVariant)
{
	// Keeps both array indices below in range: the lowest special variant is the lower bound and
	// NM_VARIANT_COUNT the excluded upper one.
	if (aVariant < SPECIAL_WSPOSANDWSNORMAL || aVariant >= NM_VARIANT_COUNT)
		return false;
	const QR_D3D10Shader* shader = aVariant >= 0 ? myShaders[aVariant].get() : mySpecialShaders[-aVariant - 1].get();
	if (!shader)
		return false;
	// Only the program is compared and replaced; the current layout is passed back unchanged. The
	// record must therefore have been activated first, or the program would run with another
	// record's layout.
	if (myRender.myShadow.myVertexShader != shader)
		myRender.SetVertexShader(shader, myRender.myShadow.myInputLayout);
	return true;
}

QR_D3D10VS_Normalmap::QR_D3D10VS_Normalmap(QR_RenderD3D10& aRender) : myRender(aRender) {}

QR_D3D10VS_Normalmap::~QR_D3D10VS_Normalmap()
{
	// Covers an instance that is destroyed other than through Destroy, so that Create can make a
	// new one instead of returning a dangling pointer.
	if (ourInstance == this)
		ourInstance = nullptr;
}

QR_D3D10VS_Normalmap* QR_D3D10VS_Normalmap::Create(QR_RenderD3D10& aRender)
{
	if (!ourInstance)
	{
		ourInstance = new QR_D3D10VS_Normalmap(aRender);
		// Fills the shared lists at once; without it the first packed record would be built from
		// empty ones.
		ourInstance->InvalidateState();
	}
	return ourInstance;
}

void QR_D3D10VS_Normalmap::Destroy()
{
	if (QR_D3D10VS_Normalmap* instance = ourInstance)
	{
		// Cleared before Release, which may delete the instance, so the static pointer never
		// refers to a destroyed object.
		ourInstance = nullptr;
		instance->Release();
	}
}

// The formats add up to 32 bytes a vertex, or 36 with the colour, which sits between the normal
// and colour 1 and not at the end. The order has to match the packed vertex data.
std::vector<QR_InputElement10> QR_D3D10VS_Normalmap::GetCompactElements(bool aColourFlag)
{
	const QR_VertexElement plain[] = {{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_BLENDWEIGHT, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_BLENDINDICES, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 1},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
	const QR_VertexElement coloured[] = {{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_BLENDWEIGHT, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_BLENDINDICES, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 1}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	return QR_ElementsToD3D10(aColourFlag ? coloured : plain);
}

// Rigid vertices of 32 bytes: a 12-byte float position and five 4-byte elements, with no blend
// weights or indices. Colour 0 is always present.
std::vector<QR_InputElement10> QR_D3D10VS_Normalmap::GetFloatElements()
{
	const QR_VertexElement list[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 1}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	return QR_ElementsToD3D10(list);
}

// Float positions and four float blend weights, plus a third texture coordinate: 64 bytes a
// vertex, with colour 0 always present.
std::vector<QR_InputElement10> QR_D3D10VS_Normalmap::GetWideElements()
{
	const QR_VertexElement list[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_BLENDWEIGHT, 0},
		{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_BLENDINDICES, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 1},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 2}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	return QR_ElementsToD3D10(list);
}

bool QR_D3D10VS_Normalmap::Activate(QR_VertexShaderEntry* anEntry)
{
	if (!anEntry)
		return false;
	if (GetCurrentShader() != this)
	{
		// Called on the base by name: this class's own override would also rebuild the shared
		// lists, which a mere change of shader does not need.
		QR_D3DVS_Normalmap::InvalidateState();
		SetCurrentShader(this);
		const f32 fixed[4] = {0.0f, 2.0f, 1.0f, 0.5f};
		// Register 0 is shared with other shaders, the normal-mesh one writing its clip projection
		// there, so it is uploaded again at each switch.
		myRender.SetVertexShaderConstants(0, fixed, 1);
	}
	if (anEntry == myCurrentEntry)
		return true;
	auto* record = static_cast<QR_D3D10VS_NM_CompiledVertexShader*>(anEntry->myData);
	// The program stays whatever it was until SetDeviceShader chooses a variant; only the layout
	// changes here. The cast above holds because CreateCompiledData makes records of this type.
	myRender.SetVertexShader(myRender.myShadow.myVertexShader, record->myLayout.get());
	QR_RenderD3D10::ourActiveStreamCount = s32(record->myKey.myStreamCount);
	myCurrentEntry = anEntry;
	return true;
}

void QR_D3D10VS_Normalmap::Unload()
{
	QR_Render::EnterDeviceLock();
	QR_D3DVS_Normalmap::Unload();
	// Clearing empties the vectors but leaves their addresses valid for the records that point at
	// them. InvalidateState must run before another record is built from a shared list.
	myCompactDeclaration.clear();
	myFloatDeclaration.clear();
	myCompactColorDeclaration.clear();
	myWideDeclaration.clear();
	QR_Render::LeaveDeviceLock();
}

void QR_D3D10VS_Normalmap::InvalidateState()
{
	QR_Render::EnterDeviceLock();
	QR_D3DVS_Normalmap::InvalidateState();
	// Assigned in place, so existing records see the new contents through the pointers they
	// already hold.
	myCompactDeclaration = GetCompactElements(false);
	myCompactColorDeclaration = GetCompactElements(true);
	myFloatDeclaration = GetFloatElements();
	myWideDeclaration = GetWideElements();
	QR_Render::LeaveDeviceLock();
}

QR_D3DVS_CompiledVertexShaderData* QR_D3D10VS_Normalmap::CreateCompiledData()
{
	auto* record = new QR_D3D10VS_NM_CompiledVertexShader(myRender);
	// The record borrows these addresses, so this instance has to outlive any compile that reads
	// them.
	record->myCompactDeclaration = &myCompactDeclaration;
	record->myFloatDeclaration = &myFloatDeclaration;
	record->myCompactColorDeclaration = &myCompactColorDeclaration;
	record->myWideDeclaration = &myWideDeclaration;
	return record;
}

bool QR_D3D10VS_Normalmap::SetDeviceShader(s32 aVariant)
{
	// No entry is current until Activate has succeeded, so there is no record to take a variant
	// from.
	if (!myCurrentEntry)
		return false;
	return static_cast<QR_D3D10VS_NM_CompiledVertexShader*>(myCurrentEntry->myData)->SetDeviceShader(aVariant);
}
