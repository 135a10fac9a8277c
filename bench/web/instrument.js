// Runs in each measured page before its own scripts. It tells the bench when the time text or the
// progress line changes (a user-timing mark for the trace, and a binding call for the driver), and
// keeps the WebAssembly memories the page makes, to be read for the soak. It finds the two labels
// by their texts, so that it serves any page of the design.
(() => {
    "use strict";
    const timeText = /^\s*-?\d+\.\d\d$/;
    const progressText = /^[A-Z[\\\]^_`a-z{|}~]{0,30}$/;
    const notify = self.__webbench;
    delete self.__webbench;

    function report(kind, text) {
        // The mark is for the trace alone: kept in the page's timeline, marks would grow its heap.
        const name = `webbench:${kind}:${text}`;
        performance.mark(name);
        performance.clearMarks(name);
        notify(JSON.stringify({ kind, text }));
    }

    function look(element) {
        if (!element || element.childElementCount > 1) return;
        const text = element.textContent;
        if (timeText.test(text)) return report("time", text);
        const letters = text.trim();
        if (text.length <= 30 && progressText.test(letters)) report("progress", letters);
    }

    new MutationObserver((records) => {
        const seen = new Set();
        for (const record of records) {
            const element = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
            if (!seen.has(element)) look(element);
            seen.add(element);
        }
    }).observe(document, { childList: true, characterData: true, subtree: true });

    const memories = (self.__webbenchMemories = []);
    const keep = (exports) => {
        for (const value of Object.values(exports)) if (value instanceof WebAssembly.Memory) memories.push(value);
    };
    const Memory = WebAssembly.Memory;
    WebAssembly.Memory = function (descriptor) {
        const memory = new Memory(descriptor);
        memories.push(memory);
        return memory;
    };
    WebAssembly.Memory.prototype = Memory.prototype;
    const Instance = WebAssembly.Instance;
    WebAssembly.Instance = function (module, imports) {
        const instance = new Instance(module, imports);
        keep(instance.exports);
        return instance;
    };
    WebAssembly.Instance.prototype = Instance.prototype;
    for (const name of ["instantiate", "instantiateStreaming"]) {
        const original = WebAssembly[name];
        if (!original) continue;
        WebAssembly[name] = function (...args) {
            return original.apply(this, args).then((result) => {
                keep((result instanceof Instance ? result : result.instance).exports);
                return result;
            });
        };
    }
})();
