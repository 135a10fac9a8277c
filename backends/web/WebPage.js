// The page side of the web backend: the window the page holds, the beep, text measurement and the
// error box. WebPage.h declares these for the C++ side; strings arrive as UTF-8 pointers.
mergeInto(LibraryManager.library, {
    $HorunemaPage: {
        host: null,
        window: null,
        parts: [],
        status: null,
        measurer: null,
        audio: null,
        tones: 0,
        said: [],
        sweep: 0,
        text: function(pointer) { return UTF8ToString(pointer); },
    },

    horunema_page_has_host__deps: ['$HorunemaPage'],
    horunema_page_has_host: function() {
        HorunemaPage.host = document.getElementById('horunema');
        return HorunemaPage.host ? 1 : 0;
    },

    horunema_page_adopt__deps: ['$HorunemaPage'],
    horunema_page_adopt: function(caption) {
        var page = HorunemaPage;
        var form = page.host.querySelector('.window');
        if (!form)
            return -1;
        document.title = page.text(caption);
        // A click beside the button, in the window or around it, leaves the focus where it is,
        // as on the desktop.
        document.addEventListener('mousedown', function(event) {
            if (event.target.tagName !== 'BUTTON')
                event.preventDefault();
        });
        page.window = form;
        page.parts = Array.from(form.querySelectorAll('.label, button'));
        // One text node for each part's life, an empty caption's too: readers and tests follow
        // the same node.
        page.parts.forEach(function(part) {
            if (!part.firstChild)
                part.appendChild(document.createTextNode(''));
        });
        page.status = form.querySelector('[role=status]');
        return page.parts.length;
    },

    horunema_page_is_button__deps: ['$HorunemaPage'],
    horunema_page_is_button: function(index) {
        return HorunemaPage.parts[index].tagName === 'BUTTON' ? 1 : 0;
    },

    horunema_page_on_click__deps: ['$HorunemaPage', 'horunema_web_clicked'],
    horunema_page_on_click: function(index, button) {
        // Keys never click it here (the form has Enter and Space); a pointer or a screen reader's
        // action does.
        HorunemaPage.parts[index].addEventListener('click', function() {
            _horunema_web_clicked(button);
        });
    },

    horunema_page_update__deps: ['$HorunemaPage'],
    horunema_page_update: function(index, text, width, height, enabled) {
        var part = HorunemaPage.parts[index];
        var caption = HorunemaPage.text(text);
        if (part.firstChild.data !== caption)
            part.firstChild.data = caption;
        part.style.width = width + 'px';
        part.style.height = height + 'px';
        if (part.tagName === 'BUTTON')
            part.disabled = !enabled;
    },

    // The window's face (0) or text (1) as the browser resolved them, as 0xRRGGBB: the text laid
    // over the face, as it is drawn.
    horunema_page_window_color__deps: ['$HorunemaPage'],
    horunema_page_window_color: function(which) {
        var style = getComputedStyle(HorunemaPage.window);
        var face = HorunemaColors.opaque(style.backgroundColor);
        var rgb = which ? HorunemaColors.opaque(style.color, face) : face;
        return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    },

    horunema_page_set_text_color__deps: ['$HorunemaPage'],
    horunema_page_set_text_color: function(rgb) {
        var style = HorunemaPage.window.style;
        if (rgb < 0)
            style.removeProperty('--horunema-text');
        else
            style.setProperty('--horunema-text', '#' + rgb.toString(16).padStart(6, '0'));
    },

    horunema_page_on_colors_changed__deps: ['horunema_web_colors_changed'],
    horunema_page_on_colors_changed: function(target) {
        HorunemaColors.changed = target ? function() {
            _horunema_web_colors_changed(target);
        } : null;
    },

    horunema_page_focus__deps: ['$HorunemaPage'],
    horunema_page_focus: function(index) {
        var page = HorunemaPage;
        var target = index < 0 ? page.window : page.parts[index];
        // The focus cue shows whatever moved the focus, as the desktop's does.
        target.focus({focusVisible: true, preventScroll: true});
    },

    horunema_page_show__deps: ['$HorunemaPage'],
    horunema_page_show: function(visible) {
        var form = HorunemaPage.window;
        form.hidden = !visible;
        form.removeAttribute('aria-busy');
    },

    horunema_page_take_held_input: function() {
        var held = window.HorunemaHeldInput;
        if (!held)
            return;
        held.stop();
        held.events.forEach(function(event) {
            if (event.type !== 'click') {
                window.dispatchEvent(new KeyboardEvent(event.type, event));
                return;
            }
            var button = event.target.closest && event.target.closest('.window button');
            if (button)
                button.click();
        });
    },

    horunema_page_announce__deps: ['$HorunemaPage', 'horunema_page_sweep_said'],
    horunema_page_announce: function(text, slot, readableMs) {
        // A new node each time: a live region reads what is added, the same words again too.
        var page = HorunemaPage;
        var status = page.status;
        while (status.childNodes.length <= slot)
            status.appendChild(document.createElement('div'));
        var said = document.createElement('p');
        said.textContent = page.text(text);
        status.childNodes[slot].replaceChildren(said);
        page.said.push({node: said, due: performance.now() + readableMs});
        if (!page.sweep)
            _horunema_page_sweep_said();
    },

    // One timer for every announcement still shown, each taken away once its time is up, never
    // before: at most a second after, so that a run's announcements go in a few wake-ups, not one
    // each.
    horunema_page_sweep_said__deps: ['$HorunemaPage'],
    horunema_page_sweep_said: function() {
        var page = HorunemaPage;
        var now = performance.now();
        page.said = page.said.filter(function(said) {
            if (said.due > now)
                return true;
            said.node.remove();
            return false;
        });
        // A millisecond over: a timer can wake a tenth of one before performance.now() has
        // reached its time.
        page.sweep = page.said.length ? setTimeout(function() {
            page.sweep = 0;
            _horunema_page_sweep_said();
        }, Math.max(page.said[0].due - now + 1, 1000)) : 0;
    },

    horunema_page_measure__deps: ['$HorunemaPage'],
    horunema_page_measure: function(family, size, text) {
        var page = HorunemaPage;
        if (!page.measurer)
            page.measurer = document.createElement('canvas').getContext('2d');
        page.measurer.font = size + 'px ' + page.text(family);
        return Math.ceil(page.measurer.measureText(page.text(text)).width);
    },

    horunema_page_prepare_beep__deps: ['$HorunemaPage'],
    horunema_page_prepare_beep: function() {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return;
        HorunemaPage.audio = new Context();
        // Silent until a beep: a running context wakes its audio threads a hundred times a second.
        HorunemaPage.audio.suspend();
    },

    horunema_page_beep__deps: ['$HorunemaPage'],
    horunema_page_beep: function() {
        var page = HorunemaPage;
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return;
        if (!page.audio)
            page.audio = new Context();
        var audio = page.audio;
        // Unconditionally: a suspension asked for by the last tone may not have taken effect yet.
        audio.resume();
        var now = audio.currentTime;
        var tone = audio.createOscillator();
        var volume = audio.createGain();
        tone.frequency.value = 880;
        volume.gain.setValueAtTime(0.2, now);
        volume.gain.exponentialRampToValueAtTime(0.001, now + 0.15);
        tone.connect(volume);
        volume.connect(audio.destination);
        tone.start(now);
        tone.stop(now + 0.15);
        // A running context wakes its audio threads a hundred times a second, sound or not.
        page.tones += 1;
        tone.onended = function() {
            page.tones -= 1;
            if (page.tones === 0)
                audio.suspend();
        };
    },

    horunema_page_show_error__deps: ['$HorunemaPage'],
    horunema_page_show_error: function(title, text) {
        // A window never shown is the start-up's, which failed: it would take no key.
        if (window.HorunemaHeldInput)
            window.HorunemaHeldInput.stop();
        document.querySelectorAll('.window[aria-busy]').forEach(function(form) {
            form.remove();
        });
        var box = document.createElement('dialog');
        box.className = 'error';
        box.setAttribute('role', 'alertdialog');
        box.setAttribute('aria-label', HorunemaPage.text(title));
        var caption = document.createElement('h1');
        caption.textContent = HorunemaPage.text(title);
        var message = document.createElement('p');
        message.textContent = HorunemaPage.text(text);
        var ok = document.createElement('button');
        ok.type = 'button';
        ok.textContent = 'OK';
        ok.addEventListener('click', function() {
            box.close();
        });
        box.append(caption, message, ok);
        box.addEventListener('close', function() {
            box.remove();
        });
        // Its keys are its own, as a modal box's.
        box.addEventListener('keydown', function(event) {
            event.stopPropagation();
        });
        box.addEventListener('keyup', function(event) {
            event.stopPropagation();
        });
        document.body.appendChild(box);
        box.showModal();
    },

    horunema_page_on_close__deps: ['horunema_web_closing'],
    horunema_page_on_close: function(form) {
        // A page kept for the way back (persisted) is only put away, as a minimized window is.
        window.addEventListener('pagehide', function(event) {
            if (!event.persisted)
                _horunema_web_closing(form);
        });
    },
});
