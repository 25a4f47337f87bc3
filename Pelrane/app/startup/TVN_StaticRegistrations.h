// TVN_StaticRegistrations: what the program registers before its entry
// runs, in one fixed order, from its first initialiser (a static object
// whose initialisation priority puts it right after the crash handler's and
// before the program's other initialisers). C++ does not order initialisers across
// files, so the registries are never filled by initialisers of their own:
//   1 the persistent types, in the order their databases appear in a saved
//     stream (TVN_RegisterPersistentTypes);
//   2 the data language's bag-file loaders, ".zadiv" before ".ice"
//     (QC_BagImplFactory::RegisterDefaultFactories); the language's type
//     table is made with its built-in types by every type manager, so it
//     exists before they insert themselves;
//   3 the fixed name hashes (TVN_NameHashes);
//   4 the makers of the built-in shooter kinds (PLG_RegisterShooterKinds):
//     without them no weapon set of a unit makes a shooter, and the
//     program's matches would be played without a shot.
// Nothing here reads a file, the command line or the environment.
//
// Threads: before main, on the only thread.
#pragma once

#include "QC_Types.h"

// Registers the persistent types of the program that exist so far, in the
// saved stream's order; a type that is registered already keeps its place.
void TVN_RegisterPersistentTypes();
// The type names TVN_RegisterPersistentTypes registers, in order.
u32 TVN_GetPersistentTypeCount();
const char* TVN_GetPersistentTypeName(u32 anIndex);
// True once the first initialiser has run (always, from main on). Calling
// it also keeps the initialiser in every program that links this library.
bool TVN_AreStaticRegistrationsDone();
