/*
 * Supplies the mesh vertex shader of this renderer as a single shared instance, with the vertex
 * layouts its compiled records use. Activate selects an entry and its stream count, and
 * SetDeviceShader then passes the wanted variant to that entry's record. The records point at the
 * layout vectors held here, which InvalidateState fills and Unload empties.
 */
#include "QR_D3D10VS_Instance.h"

#include "QR_RenderD3D10.h"

QR_D3D10VS_NormalMesh::QR_D3D10VS_NormalMesh(QR_RenderD3D10& aRender) : myRender(aRender) {}

QR_D3D10VS_NormalMesh::~QR_D3D10VS_NormalMesh()
{
	// Destroy has already cleared the pointer, so this matters when the object is deleted by
	// another route.
	if (ourInstance == this)
		ourInstance = nullptr;
}

QR_D3D10VS_NormalMesh* QR_D3D10VS_NormalMesh::Create(QR_RenderD3D10& aRender)
{
	if (!ourInstance)
	{
		ourInstance = new QR_D3D10VS_NormalMesh(aRender);
		// Fills the layout vectors before the instance is handed out. A later Create returns the
		// same instance and ignores its argument.
		ourInstance->InvalidateState();
	}
	return ourInstance;
}

void QR_D3D10VS_NormalMesh::Destroy()
{
	if (QR_D3D10VS_NormalMesh* instance = ourInstance)
	{
		// Cleared before the release, so that a later Create makes a new instance.
		ourInstance = nullptr;
		instance->Release();
	}
}

std::vector<QR_InputElement10> QR_D3D10VS_NormalMesh::GetCompactElements(bool aColourFlag)
{
	const QR_VertexElement plain[] = {{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_BLENDWEIGHT, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_BLENDINDICES, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 1}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	// The colour sits between the normal and the texture coordinates, so the two layouts differ
	// from there on: the formats add up to 32 bytes plain and 36 coloured. The END_STREAM element
	// ends the list, as the conversion gets no length.
	const QR_VertexElement coloured[] = {{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_BLENDWEIGHT, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_BLENDINDICES, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 1},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
	return QR_ElementsToD3D10(aColourFlag ? coloured : plain);
}

std::vector<QR_InputElement10> QR_D3D10VS_NormalMesh::GetWideElements()
{
	// Float positions and four weights and indices instead of two bring the formats' sum to 48
	// bytes.
	const QR_VertexElement wide[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_BLENDWEIGHT, 0},
		{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_BLENDINDICES, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0},
		{0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 1},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
	return QR_ElementsToD3D10(wide);
}

bool QR_D3D10VS_NormalMesh::Activate(QR_VertexShaderEntry* anEntry)
{
	if (!anEntry)
	{
		myCurrentEntry = nullptr;
		SetCurrentShader(nullptr);
		return false;
	}
	if (GetCurrentShader() != this)
	{
		// Names the base version on purpose: the override would also rebuild the three layouts,
		// which a change of shader does not alter.
		QR_D3DVS_NormalMesh::InvalidateState();
		SetCurrentShader(this);
		const f32 fixed[4] = {0.5f, 2.0f, 1.0f, 0.0f};
		// Sent again at each change of shader, since another one may have overwritten the
		// register.
		myRender.SetVertexShaderConstants(0, fixed, 1);
	}
	if (anEntry == myCurrentEntry)
		return true;
	QR_RenderD3D10::ourActiveStreamCount = s32(anEntry->myData->myKey.myStreamCount);
	myCurrentEntry = anEntry;
	return true;
}

void QR_D3D10VS_NormalMesh::Unload()
{
	QR_Render::EnterDeviceLock();
	QR_D3DVS_NormalMesh::Unload();
	// Emptied only after the base class has unloaded, because compiled records hold pointers to
	// these vectors.
	myCompactDeclaration.clear();
	myCompactColorDeclaration.clear();
	myWideDeclaration.clear();
	QR_Render::LeaveDeviceLock();
}

void QR_D3D10VS_NormalMesh::InvalidateState()
{
	QR_Render::EnterDeviceLock();
	QR_D3DVS_NormalMesh::InvalidateState();
	myCompactDeclaration = GetCompactElements(false);
	myCompactColorDeclaration = GetCompactElements(true);
	myWideDeclaration = GetWideElements();
	QR_Render::LeaveDeviceLock();
}

QR_D3DVS_CompiledVertexShaderData* QR_D3D10VS_NormalMesh::CreateCompiledData()
{
	auto* record = new QR_D3D10VS_CompiledVertexShaderData(myRender);
	// Addresses of members, not copies: a refill by InvalidateState reaches existing records, and
	// a record must not use them after this instance is gone.
	record->myCompactDeclaration = &myCompactDeclaration;
	record->myCompactColorDeclaration = &myCompactColorDeclaration;
	record->myWideDeclaration = &myWideDeclaration;
	return record;
}

bool QR_D3D10VS_NormalMesh::SetDeviceShader(s32 aVariant)
{
	if (!myCurrentEntry)
		return false;
	// The cast relies on CreateCompiledData making the records of this class's entries. Without a
	// selected entry the method returns false above.
	return static_cast<QR_D3D10VS_CompiledVertexShaderData*>(myCurrentEntry->myData)->SetDeviceShader(aVariant);
}

void QR_D3D10VS_NormalMesh::CommitConstants()
{
	QR_D3D10VS_CommitClipProjection(myRender);
}
