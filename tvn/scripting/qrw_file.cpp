// The interpreter's files and console on the engine (see qrw_file.h).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "qrw_file.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QF_Path.h"

#include <cstring>

namespace
{
	// Longest program path that the search path keeps.
	constexpr u32 PROGRAM_PATH_LENGTH = 255;

	QC_Str<char> ourSearchPath;

	// aName with '/' separators and without a leading "./"; false when it
	// does not fit.
	bool NormaliseName(const char* aName, char (&aOut)[QF_Path::MAX_DISK_PATH])
	{
		if (!aName)
			return false;
		while (aName[0] == '.' && QF_Path::IsSeparator(aName[1]))
			aName += 2;
		u32 length = u32(std::strlen(aName));
		if (length >= sizeof(aOut))
			return false;
		for (u32 i = 0; i <= length; ++i)
			aOut[i] = aName[i] == '\\' ? '/' : aName[i];
		return true;
	}

	// The finder, the loader and the console streams, run in the namespace of
	// the module "_qrw", whose native functions they call: isfile(path),
	// read(path) -> bytes or None, searchpath() -> folders, log(text).
	const char ourImporterSource[] = R"PY(
import sys
from importlib.machinery import ModuleSpec, PathFinder


class ScriptLoader:
    """Runs a script module from its source, read through the engine's file layer."""

    def create_module(self, module_spec):
        return None

    def exec_module(self, module):
        origin = module.__spec__.origin
        source = read(origin)
        if source is None:
            raise ImportError("cannot read " + origin, name=module.__name__, path=origin)
        exec(compile(source, origin, "exec", dont_inherit=True), module.__dict__)


LOADER = ScriptLoader()


class ScriptFinder:
    """Finds script modules and packages in the search path's folders, loose or in
    packed archives; a package's modules in the package's folder."""

    @staticmethod
    def find_spec(fullname, path=None, target=None):
        parent, _, name = fullname.rpartition(".")
        if not name.isidentifier():
            return None
        if parent:
            parent_found = getattr(sys.modules.get(parent), "__spec__", None)
            if parent_found is None or parent_found.loader is not LOADER:
                return None
            folders = path or ()
        else:
            folders = searchpath()
        for folder in folders:
            base = folder + "/" + name if folder else name
            if isfile(base + "/__init__.py"):
                found = ModuleSpec(fullname, LOADER, origin=base + "/__init__.py", is_package=True)
                found.submodule_search_locations.append(base)
            elif isfile(base + ".py"):
                found = ModuleSpec(fullname, LOADER, origin=base + ".py")
            else:
                continue
            found.has_location = True
            return found
        return None

    @staticmethod
    def invalidate_caches():
        pass


class Console:
    """A console stream: what is written goes into the engine log; nothing is read."""

    encoding = "utf-8"
    errors = "strict"

    def __init__(self, output):
        self.output = output

    def write(self, text):
        if not isinstance(text, str):
            raise TypeError("write() argument must be str, not " + type(text).__name__)
        if self.output:
            log(text)
        return len(text)

    def flush(self):
        pass

    def read(self, size=-1):
        return ""

    def readline(self, size=-1):
        return ""

    def isatty(self):
        return False


def install():
    if ScriptFinder not in sys.meta_path:
        where = sys.meta_path.index(PathFinder) if PathFinder in sys.meta_path else len(sys.meta_path)
        sys.meta_path.insert(where, ScriptFinder)
    sys.stdin = Console(False)
    sys.stdout = Console(True)
    sys.stderr = Console(True)
)PY";

	PyObject* PortIsFile(PyObject*, PyObject* anArgument)
	{
		const char* name = PyUnicode_AsUTF8(anArgument);
		if (!name)
			return nullptr;
		return PyBool_FromLong(qrw_exists(name));
	}

	PyObject* PortRead(PyObject*, PyObject* anArgument)
	{
		const char* name = PyUnicode_AsUTF8(anArgument);
		if (!name)
			return nullptr;
		char path[QF_Path::MAX_DISK_PATH];
		QF_File file;
		if (!NormaliseName(name, path) || !file.Open(path, QF_File::MODE_READ))
			Py_RETURN_NONE;
		const char* data = reinterpret_cast<const char*>(file.GetData());
		return PyBytes_FromStringAndSize(data ? data : "", data ? file.GetSize() : 0);
	}

	PyObject* PortSearchPath(PyObject*, PyObject*)
	{
		PyObject* folders = PyList_New(0);
		const char* entry = ourSearchPath.GetText();
		while (folders && entry)
		{
			const char* end = std::strchr(entry, ';');
			QC_Str<char> folder = QC_Str<char>::FromSpan(entry, end ? s32(end - entry) : s32(std::strlen(entry)));
			folder.Replace("\\", "/");
			// "./python" is "python", "." the current folder ("").
			const char* start = folder.GetText();
			while (start[0] == '.' && start[1] == '/')
				start += 2;
			if (std::strcmp(start, ".") == 0)
				start = "";
			Py_ssize_t length = Py_ssize_t(std::strlen(start));
			while (length > 1 && start[length - 1] == '/')
				--length;
			PyObject* text = PyUnicode_DecodeUTF8(start, length, "replace");
			if (!text || PyList_Append(folders, text) != 0)
				Py_CLEAR(folders);
			Py_XDECREF(text);
			entry = end ? end + 1 : nullptr;
		}
		return folders;
	}

	PyObject* PortLog(PyObject*, PyObject* anArgument)
	{
		const char* text = PyUnicode_AsUTF8(anArgument);
		if (!text)
			return nullptr;
		qrw_logscripttext(text);
		Py_RETURN_NONE;
	}

	PyMethodDef ourPortMethods[] = {
		{"isfile", PortIsFile, METH_O, "True when the file layer finds a script file of that name."},
		{"read", PortRead, METH_O, "The bytes of a file found through the file layer, or None."},
		{"searchpath", PortSearchPath, METH_NOARGS, "The folders that scripts are imported from."},
		{"log", PortLog, METH_O, "Sends printed text into the engine log."},
		{nullptr, nullptr, 0, nullptr},
	};

	PyModuleDef ourPortModule = {
		PyModuleDef_HEAD_INIT, "_qrw", "The interpreter's port onto the engine's files and log.", -1, ourPortMethods,
		nullptr, nullptr, nullptr, nullptr};
}

bool qrw_exists(const char* aName)
{
	char name[QF_Path::MAX_DISK_PATH];
	return NormaliseName(aName, name) && QF_File::GetFileInfo(name) && !QF_File::IsFolder(name);
}

bool qrw_ispackage(const char* aFolder)
{
	char name[QF_Path::MAX_DISK_PATH];
	if (!NormaliseName(aFolder, name) || std::strlen(name) + sizeof("/__init__.py") > sizeof(name))
		return false;
	std::strcat(name, "/__init__.py");
	return qrw_exists(name);
}

bool qrw_moduleexists(const char* aName)
{
	return qrw_exists(aName) || qrw_ispackage(aName);
}

void qrw_setsearchpath(const char* aProgramPath, const char* aPrefix)
{
	char folder[PROGRAM_PATH_LENGTH + 1];
	std::strncpy(folder, aProgramPath ? aProgramPath : "", PROGRAM_PATH_LENGTH);
	folder[PROGRAM_PATH_LENGTH] = 0;
	// Everything before the last separator; nothing when there is none.
	u32 length = u32(std::strlen(folder));
	while (length > 0 && !QF_Path::IsSeparator(folder[length - 1]))
		--length;
	folder[length > 0 ? length - 1 : 0] = 0;
	for (char* c = folder; *c; ++c)
		*c = QC_LowerAscii(*c);
	if (aPrefix && aPrefix[0])
		ourSearchPath.Format("%spython;./python;%s", aPrefix, folder);
	else
		ourSearchPath.Format("./python;%s", folder);
}

const char* qrw_getsearchpath()
{
	return ourSearchPath.GetText();
}

void qrw_logscripttext(const char* aText)
{
	QC_LOG("Python stderr: //////////////////////////////");
	QC_LOG("Python stderr: %s", aText);
	QC_LOG("Python stderr: //////////////////////////////");
}

bool qrw_installimporter()
{
	PyObject* module = PyModule_Create(&ourPortModule);
	if (!module)
		return false;
	PyObject* modules = PyImport_GetModuleDict();
	PyObject* globals = PyModule_GetDict(module);
	PyObject* builtins = PyEval_GetBuiltins();
	bool okFlag = PyDict_SetItemString(modules, "_qrw", module) == 0 &&
		PyDict_SetItemString(globals, "__builtins__", builtins) == 0;
	PyObject* code = okFlag ? Py_CompileString(ourImporterSource, "<qrw_file>", Py_file_input) : nullptr;
	PyObject* result = code ? PyEval_EvalCode(code, globals, globals) : nullptr;
	PyObject* installed = result ? PyObject_CallMethod(module, "install", nullptr) : nullptr;
	okFlag = installed != nullptr;
	Py_XDECREF(installed);
	Py_XDECREF(result);
	Py_XDECREF(code);
	Py_DECREF(module);
	return okFlag;
}
