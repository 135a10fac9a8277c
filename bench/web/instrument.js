// Runs in each measured page before its own scripts. It tells the bench when the time text or the
// progress line changes (a user-timing mark for the trace, and a binding call for the driver), and
// keeps the WebAssembly memories the page makes, to be read for the soak. It finds the two labels
// by their texts, so that it serves any page of the design.
(() => {
    "use strict";
    const timeText = /^\s*-?\d+\.\d\d$/;
    const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const notify = self.__webbench;
    delete self.__webbench;

    function report(kind, text) {
        // The mark is for the trace alone: kept in the page's timeline, marks would grow its heap.
        const name = `webbench:${kind}:${text}`;
        performance.mark(name);
        performance.clearMarks(name);
        notify(JSON.stringify({ kind, text }));
    }

    // Until both labels are found the whole document is watched; then only they are, so that
    // watching costs each page the same: one record a change.
    function watch(kind, label) {
        const text = kind === "progress" ? () => label.textContent.trim() : () => label.textContent;
        new MutationObserver(() => report(kind, text())).observe(label, { childList: true, characterData: true, subtree: true });
    }

    function labels() {
        const found = { time: null, alphabets: [] };
        // Scripts' and styles' texts are no labels: a page's whole script is one text node.
        const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT, (text) =>
            text.parentElement.closest("script, style") ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT);
        for (let text = walker.nextNode(); text; text = walker.nextNode()) {
            const label = text.parentElement;
            if (!found.time && timeText.test(label.textContent)) found.time = label;
            if (label.textContent === alphabet && !found.alphabets.includes(label)) found.alphabets.push(label);
        }
        return found.time && found.alphabets.length === 2 ? { time: found.time, progress: found.alphabets[1] } : null;
    }

    const search = new MutationObserver(() => {
        const found = labels();
        if (!found) return;
        search.disconnect();
        watch("time", found.time);
        watch("progress", found.progress);
    });
    search.observe(document, { childList: true, characterData: true, subtree: true });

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
