return { text = "hello from a module" }
