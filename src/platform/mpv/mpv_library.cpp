// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of libmpv the players call, opened on first use.
#include <mpv/client.h>

#include "platform/lazy_library.h"

namespace lumagrove {

// Lets the players call libmpv through its usual function names while the library itself is opened
// at run time. The first call of mpvLibrary() builds the one LazyLibrary, whose constructor opens
// the shared object; later calls return that same object, and the forwards below all name it as
// their source. A library that cannot be opened does not fail here: LazyLibrary keeps the reason,
// and its symbol() throws it as a MediaError once a function is looked up.
LazyLibrary& mpvLibrary() {
  static LazyLibrary library(LUMAGROVE_MPV_SONAME);
  return library;
}

}  // namespace lumagrove

using lumagrove::mpvLibrary;

// An entry names the library, the return type, the function, its typed parameters and then the
// same parameters as bare arguments, in the same order; mpv_create takes none, hence (void) and
// (). Types and order have to agree with mpv's headers.
LUMAGROVE_FORWARD(mpvLibrary, mpv_handle*, mpv_create, (void), ())
LUMAGROVE_FORWARD(mpvLibrary, int, mpv_initialize, (mpv_handle * ctx), (ctx))
LUMAGROVE_FORWARD(mpvLibrary, void, mpv_terminate_destroy, (mpv_handle * ctx), (ctx))
LUMAGROVE_FORWARD(mpvLibrary, int, mpv_set_option_string, (mpv_handle * ctx, const char* name, const char* data),
                  (ctx, name, data))
LUMAGROVE_FORWARD(mpvLibrary, int, mpv_set_property,
                  (mpv_handle * ctx, const char* name, mpv_format format, void* data), (ctx, name, format, data))
LUMAGROVE_FORWARD(mpvLibrary, int, mpv_set_property_string, (mpv_handle * ctx, const char* name, const char* data),
                  (ctx, name, data))
LUMAGROVE_FORWARD(mpvLibrary, int, mpv_command, (mpv_handle * ctx, const char** args), (ctx, args))
LUMAGROVE_FORWARD(mpvLibrary, int, mpv_command_ret, (mpv_handle * ctx, const char** args, mpv_node* result),
                  (ctx, args, result))
LUMAGROVE_FORWARD(mpvLibrary, void, mpv_free_node_contents, (mpv_node * node), (node))
LUMAGROVE_FORWARD(mpvLibrary, mpv_event*, mpv_wait_event, (mpv_handle * ctx, double timeout), (ctx, timeout))
LUMAGROVE_FORWARD(mpvLibrary, void, mpv_set_wakeup_callback, (mpv_handle * ctx, void (*callback)(void*), void* data),
                  (ctx, callback, data))

// mpv's render API, for videos drawn in memory.
#include <mpv/render.h>

LUMAGROVE_FORWARD(mpvLibrary, int, mpv_render_context_create,
                  (mpv_render_context * *result, mpv_handle* mpv, mpv_render_param* params), (result, mpv, params))
LUMAGROVE_FORWARD(mpvLibrary, void, mpv_render_context_set_update_callback,
                  (mpv_render_context * ctx, mpv_render_update_fn callback, void* data), (ctx, callback, data))
LUMAGROVE_FORWARD(mpvLibrary, uint64_t, mpv_render_context_update, (mpv_render_context * ctx), (ctx))
LUMAGROVE_FORWARD(mpvLibrary, int, mpv_render_context_render, (mpv_render_context * ctx, mpv_render_param* params),
                  (ctx, params))
LUMAGROVE_FORWARD(mpvLibrary, void, mpv_render_context_free, (mpv_render_context * ctx), (ctx))
