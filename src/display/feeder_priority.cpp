#include "display/feeder_priority.h"

#if defined(__linux__) && defined(VELDRANE_DBUS)

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <type_traits>

namespace {

// libdbus is loaded when first needed, as SDL loads it: the program needs
// no D-Bus to run, only to ask for priority.
struct DBusCalls {
    decltype(&dbus_threads_init_default) threads_init_default;
    decltype(&dbus_error_init) error_init;
    decltype(&dbus_error_free) error_free;
    decltype(&dbus_bus_get_private) bus_get_private;
    decltype(&dbus_connection_set_exit_on_disconnect) set_exit_on_disconnect;
    decltype(&dbus_message_new_method_call) new_method_call;
    decltype(&dbus_message_append_args) append_args;
    decltype(&dbus_connection_send_with_reply_and_block) send_with_reply_and_block;
    decltype(&dbus_message_unref) message_unref;
    decltype(&dbus_message_iter_init) iter_init;
    decltype(&dbus_message_iter_get_arg_type) iter_get_arg_type;
    decltype(&dbus_message_iter_recurse) iter_recurse;
    decltype(&dbus_message_iter_get_basic) iter_get_basic;
};

// What RealtimeKit grants (its defaults until it says otherwise).
struct RealtimeKit {
    DBusConnection* bus = nullptr;  // the system bus, private to this file; nullptr: no RealtimeKit to ask
    int32_t min_nice_level = -15;
    int32_t max_realtime_priority = 20;
    int64_t rttime_usec_max = 200000;
};

DBusCalls dbus;
RealtimeKit rtkit;
std::once_flag connect_once;
std::mutex calls;  // one request on the connection at a time: two streams' workers may ask at once

constexpr const char* RTKIT_NAME = "org.freedesktop.RealtimeKit1";
constexpr const char* RTKIT_PATH = "/org/freedesktop/RealtimeKit1";
constexpr int TIMEOUT_MS = 500;  // RealtimeKit answers in a millisecond or two once it runs

bool load_dbus(void* library) {
    bool all = true;
    const auto find = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        all = all && call != nullptr;
    };
    find(dbus.threads_init_default, "dbus_threads_init_default");
    find(dbus.error_init, "dbus_error_init");
    find(dbus.error_free, "dbus_error_free");
    find(dbus.bus_get_private, "dbus_bus_get_private");
    find(dbus.set_exit_on_disconnect, "dbus_connection_set_exit_on_disconnect");
    find(dbus.new_method_call, "dbus_message_new_method_call");
    find(dbus.append_args, "dbus_message_append_args");
    find(dbus.send_with_reply_and_block, "dbus_connection_send_with_reply_and_block");
    find(dbus.message_unref, "dbus_message_unref");
    find(dbus.iter_init, "dbus_message_iter_init");
    find(dbus.iter_get_arg_type, "dbus_message_iter_get_arg_type");
    find(dbus.iter_recurse, "dbus_message_iter_recurse");
    find(dbus.iter_get_basic, "dbus_message_iter_get_basic");
    return all;
}

// Sends `message` (and lets go of it); the reply, or nullptr for an error or
// no answer.
DBusMessage* call(DBusMessage* message) {
    if (message == nullptr) return nullptr;
    DBusError error;
    dbus.error_init(&error);
    DBusMessage* reply = dbus.send_with_reply_and_block(rtkit.bus, message, TIMEOUT_MS, &error);
    dbus.error_free(&error);
    dbus.message_unref(message);
    return reply;
}

// One of RealtimeKit's properties into `value` (of D-Bus type `type`); left
// as it is when it cannot be read.
template <typename T>
void read_property(const char* name, int type, T& value) {
    DBusMessage* message = dbus.new_method_call(RTKIT_NAME, RTKIT_PATH, "org.freedesktop.DBus.Properties", "Get");
    const char* interface = RTKIT_NAME;
    if (message == nullptr ||
        !dbus.append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        if (message) dbus.message_unref(message);
        return;
    }
    DBusMessage* reply = call(message);
    if (reply == nullptr) return;
    DBusMessageIter iter, variant;
    if (dbus.iter_init(reply, &iter) && dbus.iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
        dbus.iter_recurse(&iter, &variant);
        if (dbus.iter_get_arg_type(&variant) == type) dbus.iter_get_basic(&variant, &value);
    }
    dbus.message_unref(reply);
}

void connect() {
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr || !load_dbus(library)) return;
    dbus.threads_init_default();  // SDL uses libdbus on other threads of the process
    DBusError error;
    dbus.error_init(&error);
    rtkit.bus = dbus.bus_get_private(DBUS_BUS_SYSTEM, &error);
    dbus.error_free(&error);
    if (rtkit.bus == nullptr) return;
    dbus.set_exit_on_disconnect(rtkit.bus, FALSE);  // a bus that goes away must not end the program
    read_property("MinNiceLevel", DBUS_TYPE_INT32, rtkit.min_nice_level);
    read_property("MaxRealtimePriority", DBUS_TYPE_INT32, rtkit.max_realtime_priority);
    read_property("RTTimeUSecMax", DBUS_TYPE_INT64, rtkit.rttime_usec_max);
}

// RealtimeKit's `method` for thread `thread` of this process with one more
// argument; whether it was granted.
template <typename T>
bool ask(const char* method, long thread, int type, T value) {
    DBusMessage* message = dbus.new_method_call(RTKIT_NAME, RTKIT_PATH, RTKIT_NAME, method);
    auto pid = static_cast<dbus_uint64_t>(getpid());
    auto tid = static_cast<dbus_uint64_t>(thread);
    if (message == nullptr ||
        !dbus.append_args(message, DBUS_TYPE_UINT64, &pid, DBUS_TYPE_UINT64, &tid, type, &value, DBUS_TYPE_INVALID)) {
        if (message) dbus.message_unref(message);
        return false;
    }
    DBusMessage* reply = call(message);
    if (reply) dbus.message_unref(reply);
    return reply != nullptr;
}

// RealtimeKit hands out real-time scheduling only to a process whose
// real-time threads are bounded: one that runs longer than this without
// blocking is stopped. The device's thread runs for microseconds at a time.
bool bound_realtime_cpu() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) return false;
    const auto most = static_cast<rlim_t>(rtkit.rttime_usec_max);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= most && limit.rlim_cur <= limit.rlim_max) return true;
    limit.rlim_max = std::min(limit.rlim_max, most);
    limit.rlim_cur = std::min(limit.rlim_cur, limit.rlim_max);
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

bool is_realtime(long thread) {
    const int policy = sched_getscheduler(static_cast<pid_t>(thread)) & ~SCHED_RESET_ON_FORK;
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

}  // namespace

long feeder_thread_id() { return static_cast<long>(syscall(SYS_gettid)); }

void raise_feeder_priority(long thread, FeederRole role) {
    if (thread <= 0 || is_realtime(thread)) return;
    std::call_once(connect_once, connect);
    const std::lock_guard<std::mutex> one_at_a_time(calls);
    if (rtkit.bus == nullptr) return;
    if (role == FeederRole::copies && bound_realtime_cpu() &&
        ask("MakeThreadRealtimeWithPID", thread, DBUS_TYPE_UINT32,
            static_cast<dbus_uint32_t>(std::max(rtkit.max_realtime_priority, int32_t{1}))))
        return;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    if (errno == 0 && nice <= rtkit.min_nice_level) return;  // as good already (SDL, or a user with the rights)
    ask("MakeThreadHighPriorityWithPID", thread, DBUS_TYPE_INT32, static_cast<dbus_int32_t>(rtkit.min_nice_level));
}

#else

// Elsewhere SDL's own request is all there is (Windows), or there is no
// D-Bus to ask through.
long feeder_thread_id() { return 0; }
void raise_feeder_priority(long, FeederRole) {}

#endif
