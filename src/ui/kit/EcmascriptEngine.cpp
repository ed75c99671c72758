/*
 * Runs scripts in a Duktape heap and carries values both ways as juce::var. Impl owns the heap;
 * installGlobals stores Impl's address in the heap stash, which callNative reads to reach the
 * owning Impl when a script calls a native function. Script functions handed out as vars are
 * pinned in the stash "functionRefs" object under a fresh id and released when the var's last copy
 * goes. callDepth records whether a script call is running, which decides whether a failing
 * callback throws or goes to the handler. reset swaps in a new Impl, so vars from the old heap
 * become no-ops.
 */
#include "ui/kit/EcmascriptEngine.h"

#include "ui/kit/ScriptTimers.h"

#include <duktape.h>

namespace blueprint
{

namespace
{
// A hidden symbol key, so scripts cannot see or enumerate the native pointer stored on each
// wrapper function.
const char* const nativeFunctionKey = DUK_HIDDEN_SYMBOL("nativeFunction");
const char* const functionRefsKey = "functionRefs";
// Size of the buffer that carries an exception's text out of callNative; longer texts are cut to
// fit.
constexpr int maxErrorLength = 1024;
} // namespace

EcmascriptEngine::Error::Error(const juce::String& message, const juce::String& stackTrace)
    : std::runtime_error(message.toStdString()), stack(stackTrace)
{
}

// Shared ownership lets each FunctionRef hold only a weak pointer, so a kept function var neither
// keeps the heap alive nor touches it once it is gone.
struct EcmascriptEngine::Impl : std::enable_shared_from_this<EcmascriptEngine::Impl>
{
    /** Keeps a script function alive in the heap stash for as long as native code holds it. */
    struct FunctionRef
    {
        std::weak_ptr<Impl> engine;
        int id;

        // Runs when the last copy of the function var is destroyed and unpins the script function;
        // if the engine is already gone there is nothing to release.
        ~FunctionRef()
        {
            if (auto owner = engine.lock())
                owner->releaseFunction(id);
        }
    };

    Impl() { createHeap(); }

    ~Impl() { destroyHeap(); }

    // The "functionRefs" object is created before anything else so makeFunctionVar and
    // releaseFunction can always find it.
    void createHeap()
    {
        ctx = duk_create_heap_default();
        duk_push_heap_stash(ctx);
        duk_push_object(ctx);
        duk_put_prop_string(ctx, -2, functionRefsKey);
        duk_pop(ctx);
    }

    void destroyHeap()
    {
        // Timers are cancelled before the heap goes so none fires into a destroyed context; ctx is
        // then nulled so releaseFunction and callFunctionRef become no-ops.
        timers.cancelAll();
        if (ctx != nullptr)
            duk_destroy_heap(ctx);
        ctx = nullptr;
    }

    //==============================================================================
    // Errors. Duktape reports failures with longjmp, so every call into the script is protected and C++
    // exceptions are turned into script errors only after the C++ frames are gone.

    Error popError()
    {
        // Consumes the value on top of the stack (the thrown value after a failed compile or call)
        // and turns it into an Error.
        juce::String message = duk_safe_to_string(ctx, -1);
        juce::String stack;
        if (duk_is_error(ctx, -1))
        {
            duk_get_prop_string(ctx, -1, "stack");
            if (duk_is_string(ctx, -1))
                stack = duk_get_string(ctx, -1);
            duk_pop(ctx);
        }
        duk_pop(ctx);
        return Error(message, stack);
    }

    static duk_ret_t callNative(duk_context* c)
    {
        // The C++ objects live in the inner block so their destructors run before duk_error
        // longjmps out; only this plain char buffer survives past it.
        char error[maxErrorLength] = {};
        duk_idx_t result = 0;
        {
            duk_push_current_function(c);
            duk_get_prop_string(c, -1, nativeFunctionKey);
            // The pointer was stored on the wrapper function by pushNativeFunction; the heap owner
            // set by installGlobals gives the Impl that converts arguments and the result.
            auto* fn = static_cast<juce::var::NativeFunction*>(duk_get_pointer(c, -1));
            duk_pop_2(c);
            auto* self = static_cast<Impl*>(getHeapOwner(c));

            try
            {
                juce::Array<juce::var> args;
                for (duk_idx_t i = 0, n = duk_get_top(c); i < n; ++i)
                    args.add(self->toVar(i));

                juce::var thisObject;
                const auto value =
                    (*fn)(juce::var::NativeFunctionArgs(thisObject, args.begin(), args.size()));
                self->push(value);
                result = 1;
            }
            catch (const std::exception& e)
            {
                // Any std::exception, including an Error thrown by a nested callFunctionRef,
                // becomes a script error carrying its text. An exception whose text is empty
                // leaves the buffer empty, so the call returns undefined instead.
                juce::String(e.what()).copyToUTF8(error, sizeof(error));
            }
        }
        if (error[0] != 0)
            return duk_error(c, DUK_ERR_ERROR, "%s", error);
        return result;
    }

    // Finaliser of a wrapper function: index 0 is the object being collected; the heap-allocated
    // NativeFunction is deleted and the key removed so it is not deleted twice.
    static duk_ret_t finaliseNative(duk_context* c)
    {
        duk_get_prop_string(c, 0, nativeFunctionKey);
        delete static_cast<juce::var::NativeFunction*>(duk_get_pointer(c, -1));
        duk_pop(c);
        duk_del_prop_string(c, 0, nativeFunctionKey);
        return 0;
    }

    static void* getHeapOwner(duk_context* c)
    {
        duk_push_heap_stash(c);
        duk_get_prop_string(c, -1, "owner");
        auto* owner = duk_get_pointer(c, -1);
        duk_pop_2(c);
        return owner;
    }

    void setHeapOwner()
    {
        duk_push_heap_stash(ctx);
        duk_push_pointer(ctx, this);
        duk_put_prop_string(ctx, -2, "owner");
        duk_pop(ctx);
    }

    //==============================================================================
    // Values.

    void pushNativeFunction(juce::var::NativeFunction fn)
    {
        // Each native function becomes a varargs Duktape function that carries its own heap copy
        // of fn, freed by finaliseNative when the wrapper is collected.
        duk_push_c_function(ctx, callNative, DUK_VARARGS);
        duk_push_pointer(ctx, new juce::var::NativeFunction(std::move(fn)));
        duk_put_prop_string(ctx, -2, nativeFunctionKey);
        duk_push_c_function(ctx, finaliseNative, 1);
        duk_set_finalizer(ctx, -2);
    }

    void push(const juce::var& value)
    {
        // Methods are tested before arrays and objects so a native function becomes callable in
        // script. Every number becomes a double, so int64 values past 2^53 lose precision. Objects
        // other than DynamicObject become undefined.
        if (value.isUndefined() || value.isVoid())
            duk_push_undefined(ctx);
        else if (value.isBool())
            duk_push_boolean(ctx, static_cast<bool>(value));
        else if (value.isInt() || value.isInt64() || value.isDouble())
            duk_push_number(ctx, static_cast<double>(value));
        else if (value.isString())
            duk_push_string(ctx, value.toString().toRawUTF8());
        else if (value.isMethod())
            pushNativeFunction(value.getNativeFunction());
        else if (auto* array = value.getArray())
        {
            const auto arrayIndex = duk_push_array(ctx);
            for (int i = 0; i < array->size(); ++i)
            {
                push(array->getReference(i));
                duk_put_prop_index(ctx, arrayIndex, static_cast<duk_uarridx_t>(i));
            }
        }
        else if (auto* object = value.getDynamicObject())
        {
            const auto objectIndex = duk_push_object(ctx);
            for (const auto& property : object->getProperties())
            {
                push(property.value);
                duk_put_prop_string(ctx, objectIndex, property.name.toString().toRawUTF8());
            }
        }
        else
            duk_push_undefined(ctx);
    }

    // A negative index is made absolute first because the stack grows while arrays and objects are
    // read. Null gives a void var; undefined and any other type give undefined.
    juce::var toVar(duk_idx_t index)
    {
        index = duk_normalize_index(ctx, index);
        switch (duk_get_type(ctx, index))
        {
        case DUK_TYPE_NULL:
            return {};
        case DUK_TYPE_BOOLEAN:
            return static_cast<bool>(duk_get_boolean(ctx, index));
        case DUK_TYPE_NUMBER:
            return duk_get_number(ctx, index);
        case DUK_TYPE_STRING:
            return juce::String::fromUTF8(duk_get_string(ctx, index));
        case DUK_TYPE_OBJECT:
            break;
        default:
            return juce::var::undefined();
        }

        // Functions are checked first because they are objects too; they become callable vars
        // instead of property bags.
        if (duk_is_function(ctx, index))
            return makeFunctionVar(index);

        if (duk_is_array(ctx, index))
        {
            juce::Array<juce::var> items;
            const auto length = duk_get_length(ctx, index);
            for (duk_size_t i = 0; i < length; ++i)
            {
                duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
                items.add(toVar(-1));
                duk_pop(ctx);
            }
            return items;
        }

        // Any other object becomes a DynamicObject of its own enumerable properties, converted
        // recursively; keys are read as strings.
        auto object = juce::DynamicObject::Ptr(new juce::DynamicObject());
        duk_enum(ctx, index, DUK_ENUM_OWN_PROPERTIES_ONLY);
        while (duk_next(ctx, -1, 1))
        {
            object->setProperty(juce::String::fromUTF8(duk_safe_to_string(ctx, -2)), toVar(-1));
            duk_pop_2(ctx);
        }
        duk_pop(ctx);
        return juce::var(object.get());
    }

    juce::var makeFunctionVar(duk_idx_t index)
    {
        // Ids start at 1 and are never reused within a heap; the function is pinned at that index
        // so the garbage collector keeps it while native code holds the var.
        const int id = ++lastFunctionId;
        duk_push_heap_stash(ctx);
        duk_get_prop_string(ctx, -1, functionRefsKey);
        duk_dup(ctx, index);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(id));
        duk_pop_2(ctx);

        auto ref = std::make_shared<FunctionRef>();
        ref->engine = weak_from_this();
        ref->id = id;

        return juce::var::NativeFunction(
            [ref](const juce::var::NativeFunctionArgs& args) -> juce::var
            {
                auto owner = ref->engine.lock();
                if (owner == nullptr)
                    return juce::var::undefined();
                return owner->callFunctionRef(ref->id, args);
            });
    }

    // Removing the stash entry lets the script function be collected once script no longer refers
    // to it either.
    void releaseFunction(int id)
    {
        if (ctx == nullptr)
            return;
        duk_push_heap_stash(ctx);
        duk_get_prop_string(ctx, -1, functionRefsKey);
        duk_del_prop_index(ctx, -1, static_cast<duk_uarridx_t>(id));
        duk_pop_2(ctx);
    }

    // Called from native code (views, timers): a failure goes to the callback handler, or, when the
    // call is nested in a script call, is thrown into that script as its error.
    juce::var callFunctionRef(int id, const juce::var::NativeFunctionArgs& args)
    {
        if (ctx == nullptr)
            return juce::var::undefined();

        // Leaves only the pinned function on the stack; the stash and the refs object are removed
        // beneath it. A released id yields undefined, and the call returns undefined.
        duk_push_heap_stash(ctx);
        duk_get_prop_string(ctx, -1, functionRefsKey);
        duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(id));
        duk_remove(ctx, -2);
        duk_remove(ctx, -2);
        if (!duk_is_function(ctx, -1))
        {
            duk_pop(ctx);
            return juce::var::undefined();
        }

        for (int i = 0; i < args.numArguments; ++i)
            push(args.arguments[i]);

        ++callDepth;
        const auto status = duk_pcall(ctx, args.numArguments);
        --callDepth;

        if (status != DUK_EXEC_SUCCESS)
        {
            auto error = popError();
            // Inside evaluate, invoke or another callback the error is thrown so callNative turns
            // it into a script error of the enclosing call; at top level it goes to the handler,
            // or is thrown when there is none.
            if (callDepth > 0 || !callbackErrorHandler)
                throw error;
            callbackErrorHandler(error);
            return juce::var::undefined();
        }

        auto result = toVar(-1);
        duk_pop(ctx);
        return result;
    }

    //==============================================================================

    juce::var evaluate(const juce::String& code, const juce::String& sourceName)
    {
        // The file name is pushed first because the compile call takes it from the stack top.
        // sizeInBytes counts the terminating null, so "1+1" gives 4 and the length passed is 3.
        duk_push_string(ctx, sourceName.toRawUTF8());
        const auto utf8 = code.toUTF8();
        if (duk_pcompile_lstring_filename(ctx, 0, utf8.getAddress(), utf8.sizeInBytes() - 1) != 0)
            throw popError();
        return callTop(0);
    }

    // callDepth is raised around the call so callbacks made during it throw instead of going to
    // the handler.
    juce::var callTop(int numArgs)
    {
        ++callDepth;
        const auto status = duk_pcall(ctx, numArgs);
        --callDepth;
        if (status != DUK_EXEC_SUCCESS)
            throw popError();
        auto result = toVar(-1);
        duk_pop(ctx);
        return result;
    }

    // Leaves the object at a dotted path on the stack, creating missing objects when asked.
    bool pushPath(const juce::StringArray& parts, bool create)
    {
        // For ["a", "b"] the stack ends with global.a.b alone on it. A missing part stays
        // undefined and returns false, with the undefined left on the stack for the caller to pop.
        duk_push_global_object(ctx);
        for (const auto& part : parts)
        {
            if (!duk_get_prop_string(ctx, -1, part.toRawUTF8()) && create)
            {
                duk_pop(ctx);
                duk_push_object(ctx);
                duk_dup_top(ctx);
                duk_put_prop_string(ctx, -3, part.toRawUTF8());
            }
            duk_remove(ctx, -2);
            if (duk_is_undefined(ctx, -1))
                return false;
        }
        return true;
    }

    void installGlobals()
    {
        // The owner must be set before any native function can run, because callNative finds its
        // Impl through it.
        setHeapOwner();

        auto schedule = [this](bool repeating)
        {
            return [this, repeating](const juce::var::NativeFunctionArgs& args) -> juce::var
            {
                // setTimeout(fn, delay, ...extra): a non-function throws, which callNative turns
                // into a script error; a missing delay is 0.
                if (args.numArguments < 1 || !args.arguments[0].isMethod())
                    throw std::invalid_argument("timer callback must be a function");
                const int delay = args.numArguments > 1 ? static_cast<int>(args.arguments[1]) : 0;
                juce::Array<juce::var> extra;
                for (int i = 2; i < args.numArguments; ++i)
                    extra.add(args.arguments[i]);
                return timers.schedule(args.arguments[0], delay, repeating, extra);
            };
        };
        // clearTimeout and clearInterval share one function that converts the first argument to an
        // int id; without an argument nothing is cancelled.
        auto cancel = [this](const juce::var::NativeFunctionArgs& args) -> juce::var
        {
            if (args.numArguments > 0)
                timers.cancel(static_cast<int>(args.arguments[0]));
            return juce::var::undefined();
        };
        registerGlobal({}, "setTimeout", schedule(false));
        registerGlobal({}, "setInterval", schedule(true));
        registerGlobal({}, "clearTimeout", cancel);
        registerGlobal({}, "clearInterval", cancel);

        // Every console level prints its arguments joined by spaces through DBG, which JUCE
        // compiles only in debug builds.
        auto log = [](const juce::var::NativeFunctionArgs& args) -> juce::var
        {
            juce::StringArray parts;
            for (int i = 0; i < args.numArguments; ++i)
                parts.add(args.arguments[i].toString());
            DBG(parts.joinIntoString(" "));
            return juce::var::undefined();
        };
        for (const auto* level : {"log", "info", "warn", "error", "debug"})
            registerGlobal("console", level, log);
    }

    void registerGlobal(const juce::String& target, const juce::String& name, juce::var::NativeFunction fn)
    {
        // A dotted target such as "a.b" is created object by object; the function is put on the
        // last one, which is then popped.
        if (target.isEmpty())
            duk_push_global_object(ctx);
        else
            pushPath(juce::StringArray::fromTokens(target, ".", {}), true);
        pushNativeFunction(std::move(fn));
        duk_put_prop_string(ctx, -2, name.toRawUTF8());
        duk_pop(ctx);
    }

    duk_context* ctx = nullptr;
    ScriptTimers timers;
    std::function<void(const Error&)> callbackErrorHandler;
    int lastFunctionId = 0;
    int callDepth = 0;
};

//==============================================================================

EcmascriptEngine::EcmascriptEngine() : impl(std::make_shared<Impl>())
{
    impl->installGlobals();
}

EcmascriptEngine::~EcmascriptEngine() = default;

juce::var EcmascriptEngine::evaluate(const juce::String& code, const juce::String& sourceName)
{
    return impl->evaluate(code, sourceName);
}

juce::var EcmascriptEngine::evaluate(const juce::File& file)
{
    if (!file.existsAsFile())
        throw Error("Error: script file not found: " + file.getFullPathName(), {});
    return impl->evaluate(file.loadFileAsString(), file.getFileName());
}

void EcmascriptEngine::registerNativeMethod(const juce::String& name, juce::var::NativeFunction fn)
{
    impl->registerGlobal({}, name, std::move(fn));
}

void EcmascriptEngine::registerNativeMethod(const juce::String& target, const juce::String& name,
                                            juce::var::NativeFunction fn)
{
    impl->registerGlobal(target, name, std::move(fn));
}

juce::var EcmascriptEngine::invoke(const juce::String& path, const juce::Array<juce::var>& args)
{
    // For "a.b.c", parts becomes ["a", "b"] and name "c"; a path without dots leaves parts empty,
    // so the global object is the receiver.
    auto parts = juce::StringArray::fromTokens(path, ".", {});
    const auto name = parts[parts.size() - 1];
    parts.remove(parts.size() - 1);

    if (!impl->pushPath(parts, false))
    {
        duk_pop(impl->ctx);
        throw Error("TypeError: " + path + " not callable", {});
    }
    duk_get_prop_string(impl->ctx, -1, name.toRawUTF8());
    if (!duk_is_function(impl->ctx, -1))
    {
        duk_pop_2(impl->ctx);
        throw Error("TypeError: " + path + " not callable", {});
    }
    // The receiver is moved above the function so pcall_method calls it with this set to the
    // object that holds it.
    duk_swap_top(impl->ctx, -2); // function, this
    for (const auto& arg : args)
        impl->push(arg);

    ++impl->callDepth;
    const auto status = duk_pcall_method(impl->ctx, args.size());
    --impl->callDepth;
    if (status != DUK_EXEC_SUCCESS)
        throw impl->popError();
    auto result = impl->toVar(-1);
    duk_pop(impl->ctx);
    return result;
}

void EcmascriptEngine::setCallbackErrorHandler(std::function<void(const Error&)> handler)
{
    impl->callbackErrorHandler = std::move(handler);
}

// The handler is kept across the reset; the old Impl dies when its last shared pointer goes, and
// function vars made from it then return undefined.
void EcmascriptEngine::reset()
{
    auto handler = impl->callbackErrorHandler;
    impl = std::make_shared<Impl>();
    impl->callbackErrorHandler = std::move(handler);
    impl->installGlobals();
}

} // namespace blueprint
