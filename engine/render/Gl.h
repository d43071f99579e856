#pragma once
// The one place that includes the GL loader. libepoxy resolves entry points
// lazily for whichever context is current (SDL's or EGL's).
#include <epoxy/gl.h>
