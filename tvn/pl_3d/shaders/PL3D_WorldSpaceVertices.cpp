#include "PL3D_WorldSpaceVertices.h"

#include "QR_D3DVS_NormalMesh.h"
#include "QR_Render.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

QR_VertexShaderEntry* PL3D_BeginWorldSpaceVertices(u32 aFormat)
{
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	if (!shader)
		return nullptr;
	// Position (and normal), colour and one texture set, the view matrix
	// alone.
	QR_VertexShaderKey key;
	key.myStreamCount = 1;
	key.myStreamFormats[0] = aFormat;
	key.myTexSourceCount = 1;
	key.myTexSources[0] = 0;
	QR_VertexShaderEntry* entry = shader->GetCompiledShader(key);
	if (!entry)
		return nullptr;
	(void)shader->Activate(entry);
	QR_View::ourCurrentWorldView = QR_View::ourCurrentView ? &QR_View::ourCurrentView->myViewMatrix : nullptr;
	QR_D3DVS_NormalMesh::UseWorldSpaceInputs(shader);
	(void)shader->SetConstants(nullptr);
	return entry;
}

void PL3D_EndWorldSpaceVertices(QR_VertexShaderEntry* anEntry)
{
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	if (shader && anEntry)
		shader->ReleaseCompiledShader(anEntry);
}
